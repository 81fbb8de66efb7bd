// The file manager's upload and download of one file over a slow serial line, side by side with
// obexftp on the same virtual phone and the same kind of line, as time ratios (file manager time /
// obexftp time; at most 1.0 is the goal). Each side's set-up (the probes, the OBEX connection, a
// listing) is timed on its own and taken off, so the ratios compare the transfers; the whole
// operations are printed too. Also printed: the plain link transfer, to show where the time goes.
//
//   bench_file_manager_transfer [bytes=1048576] [baud=115200] [turnaround ms=10]
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ThrottledLine.h"
#include "filemanager/PhoneFolderReader.h"
#include "filemanager/Transfers.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A window that shows nothing and closes when asked.
class QuietWindow : public ProgressWindow {
public:
    void SetCaption(const std::string&) override {}
    void SetLine(int, const std::string&, bool) override {}
    void SetBar(int, uint32_t, uint32_t) override {}
    void ShowBar(int, bool) override {}
    void EnableCancel(bool) override {}
    void RunModal(const std::function<void()>& onOpen, const std::function<void()>&,
                  const std::function<bool()>& mayClose) override
    {
        onOpen();
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_closed && mayClose(); });
    }
    void Close() override
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_closed = false;
};

// The host of the benchmark: no user; every box is reported and answered with its first button.
class BenchHost : public Host {
public:
    void ReportLink(LinkReport, unsigned long) override {}
    int MessageBox(const std::string& text, BoxIcon, BoxButtons buttons) override
    {
        std::printf("message box: %s\n", text.c_str());
        return buttons == BoxButtons::AbortRetryIgnore ? IDABORT : buttons == BoxButtons::YesNo ? IDYES : IDOK;
    }
    void Beep() override {}
    void SetStatusText(const std::string&) override {}
    void SetTrafficIcon(int) override {}
    bool CallPageScript(PageView, const std::string&, const std::vector<ScriptArg>&, Variant*) override { return false; }
    void NavigateMain(const std::string&) override {}
    std::string MainViewUrl() override { return {}; }
    void MainViewClientSize(int& w, int& h) override { w = h = 0; }
    void RefreshViews() override {}
    void ShowPageDialog(int, const Variant&, Variant*) override {}
    int PopupMenu(const std::vector<std::string>&) override { return 0; }
    void PumpUntil(const std::function<bool()>& done) override
    {
        while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::string> OpenFileDialog(const std::string&, const std::vector<FileFilter>&, bool, const std::string&) override { return {}; }
    std::string SaveFileDialog(const std::string&, const std::vector<FileFilter>&, const std::string&,
                               const std::string&) override { return {}; }
    bool ChooseFolder(const std::string&, std::string&) override { return false; }
    std::unique_ptr<ProgressWindow> CreateProgressWindow(bool) override { return std::make_unique<QuietWindow>(); }
    bool RunDialog(DialogModel&) override { return false; }
    int GetProfileInt(const std::string&, const std::string&, int def) override { return def; }
    void WriteProfileInt(const std::string&, const std::string&, int) override {}
    std::string GetProfileString(const std::string&, const std::string&, const std::string& def) override { return def; }
    void WriteProfileString(const std::string&, const std::string&, const std::string&) override {}
    std::optional<std::string> DocumentsFolder() override { return std::nullopt; }
    std::string TempFolder() override { return "/tmp"; }
    std::string ExecutablePath() override { return {}; }
    bool DownloadToFile(const std::string&, const std::string&) override { return false; }
    std::string DownloadToCache(const std::string&) override { return {}; }
    void OpenInBrowser(const std::string&) override {}
    bool IsInternetConnected() override { return false; }
    bool IsLeftCtrlDown() override { return false; }
    bool LoadHtmlText(const std::string&, std::string&) override { return false; }
    bool SetSystemTime(const SystemTime&) override { return false; }
};

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double RunObexftp(const std::string& folder, const std::string& device, const std::string& args)
{
    const std::string command = "cd '" + folder + "' && obexftp -t '" + device + "' " + args + " > obexftp.log 2>&1";
    const auto start = Clock::now();
    std::system(command.c_str()); // obexftp exits 255 even when it worked: judge by its output
    const double t = Seconds(start);
    if (ReadAll(folder + "/obexftp.log").find("failed") != std::string::npos) return -1;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : size_t(1) << 20;
    const int baud = argc > 2 ? std::atoi(argv[2]) : 115200;
    const auto turnaround = static_cast<uint32_t>(argc > 3 ? std::atoi(argv[3]) : 10);
    const double lineRate = baud / 10.0;
    BenchHost host;
    SetHost(&host);

    char stateName[] = "/tmp/calyxa-bench-fm-XXXXXX";
    const std::string work = mkdtemp(stateName);
    sim::PhoneOptions options;
    options.latencyMs = turnaround;
    options.obexMaxReply = 500; // obexftp reads 500 bytes at a time
    sim::VirtualPhone phone(work + "/state", options, sim::Seed::Empty);
    const std::string data = Pattern(size);
    std::filesystem::create_directories(work + "/up");
    std::filesystem::create_directories(work + "/down");
    std::ofstream(work + "/up/fm.bin", std::ios::binary) << data;
    std::printf("%zu bytes, %d baud (%.0f bytes/s), turnaround %u ms, phone packet 1024\n", size, baud, lineRate,
                turnaround);

    // The file manager: a listing (its set-up alone), then the upload and the download, each a whole
    // operation with its own connection check, OBEX connection, folder and progress dialog.
    double fmSetup = 0, fmUp = 0, fmDown = 0;
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        CPhoneSession session;
        if (!session.Link().Connect(std::make_unique<CSerialPort>(line.SlavePath(), baud))) {
            std::printf("the link did not connect\n");
            return 1;
        }
        std::vector<CPhoneFileEntry> listing;
        auto start = Clock::now();
        ReadPhoneFolder(session, "/", listing);
        fmSetup = Seconds(start);
        start = Clock::now();
        UploadFiles(session, std::string("/"), {work + "/up/fm.bin"});
        fmUp = Seconds(start);
        start = Clock::now();
        const bool got = DownloadEntries(session, "/", work + "/down", {{"fm.bin", 0, static_cast<int32_t>(size)}});
        fmDown = Seconds(start);
        session.Disconnect();
        if (!got || ReadAll(work + "/down/fm.bin") != data) {
            std::printf("the file manager's round trip failed\n");
            return 1;
        }
    }

    const std::string folder = work + "/obexftp";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/peer.bin", std::ios::binary) << data;
    double setup = 0, peerUp = 0, peerDown = 0;
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        setup = RunObexftp(folder, line.SlavePath(), "-l /");
    }
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        peerUp = RunObexftp(folder, line.SlavePath(), "-p peer.bin");
    }
    std::filesystem::remove(folder + "/peer.bin");
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        peerDown = RunObexftp(folder, line.SlavePath(), "-g peer.bin");
    }
    if (setup < 0 || peerUp < 0 || peerDown < 0 || ReadAll(folder + "/peer.bin") != data) {
        std::printf("obexftp's round trip failed\n");
        return 1;
    }
    const double netUp = fmUp - fmSetup, netDown = fmDown - fmSetup;
    const double peerNetUp = peerUp - setup, peerNetDown = peerDown - setup;
    std::printf("set-up (probe, OBEX connection, listing): file manager %.2f s, obexftp %.2f s\n", fmSetup, setup);
    std::printf("upload    file manager %7.2f s whole, %7.2f s transfer (%.3f of line rate); obexftp %7.2f s; "
                "time ratio %.3f (whole operations %.3f)\n",
                fmUp, netUp, size / netUp / lineRate, peerNetUp, netUp / peerNetUp, fmUp / peerUp);
    std::printf("download  file manager %7.2f s whole, %7.2f s transfer (%.3f of line rate); obexftp %7.2f s; "
                "time ratio %.3f (whole operations %.3f)\n",
                fmDown, netDown, size / netDown / lineRate, peerNetDown, netDown / peerNetDown, fmDown / peerDown);
    std::filesystem::remove_all(work);
    SetHost(nullptr);
    return 0;
}
