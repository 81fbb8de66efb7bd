/*
 * Implements the test host and its progress window. Each call the core makes is appended to a
 * public log under the host's recursive mutex. Each question is answered by popping the next
 * scripted answer from a deque, with a fixed default when the deque is empty. Progress windows are
 * shared between the core's handle and the host's list, so tests can inspect them after the dialog
 * is gone. The modal loop blocks on a condition variable until Close is called and the core's
 * mayClose agrees.
 */
#include "TestHost.h"

#include "host/FileSystemPath.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "shell/LinkReportText.h"

namespace fs = std::filesystem;

// ---- TestProgressWindow ----

void TestProgressWindow::SetCaption(const std::string& text)
{
    std::lock_guard lock(mutex);
    caption = text;
}

void TestProgressWindow::SetLine(int index, const std::string& text, bool)
{
    {
        std::lock_guard lock(mutex);
        lines[index] = text;
        lineHistory.emplace_back(index, text);
    }
    // The hook runs after the lock is released, so it may call back into this window without
    // deadlocking on the non-recursive mutex.
    if (onLine) onLine(*this, index, text);
}

void TestProgressWindow::SetBar(int index, uint32_t total, uint32_t done)
{
    std::lock_guard lock(mutex);
    bars[index] = {total, done};
    barHistory.push_back({index, total, done});
}

void TestProgressWindow::ShowBar(int index, bool show)
{
    std::lock_guard lock(mutex);
    barShown[index] = show;
}

void TestProgressWindow::EnableCancel(bool enable)
{
    std::lock_guard lock(mutex);
    cancelEnabled = enable;
}

void TestProgressWindow::RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                                  const std::function<bool()>& mayClose)
{
    // The handler is stored so that PressCancel can later reach the core's cancel callback.
    cancelHandler = onCancel;
    onOpen();
    if (onShown) onShown(*this);
    std::unique_lock lock(mutex);
    // Woken by Close, the predicate drops the lock while asking mayClose, so that callback may use
    // the window. If mayClose answers false, the loop waits for another Close. closeRequests is
    // never reset, so any later wake-up asks mayClose again.
    m_cv.wait(lock, [&] {
        if (closeRequests == 0) return false;
        lock.unlock();
        bool ok = mayClose();
        lock.lock();
        return ok;
    });
}

void TestProgressWindow::Close()
{
    std::lock_guard lock(mutex);
    ++closeRequests;
    m_cv.notify_all();
}

void TestProgressWindow::PressCancel()
{
    // Runs on the caller's thread and does not look at cancelEnabled.
    if (cancelHandler) cancelHandler();
}

// ---- TestHost ----

TestHost::TestHost()
{
    char tmpl[] = "/tmp/calyxa-test-XXXXXX";
    // If mkdtemp fails, the root falls back to /tmp itself, which the destructor then leaves
    // alone.
    const char* dir = mkdtemp(tmpl);
    m_root = dir ? dir : "/tmp";
    fs::create_directories(m_root + "/Documents");
    fs::create_directories(m_root + "/tmp");
    documentsFolder = m_root + "/Documents";
    tempFolder = m_root + "/tmp";
}

TestHost::~TestHost()
{
    std::error_code ec;
    // Only a folder made by mkdtemp with this prefix is removed, so the fallback /tmp is never
    // deleted.
    if (m_root.rfind("/tmp/calyxa-test-", 0) == 0) fs::remove_all(m_root, ec);
}

int TestHost::MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons)
{
    std::lock_guard lock(mutex);
    boxes.push_back({text, icon, buttons});
    // A scripted answer wins; otherwise YesNo gets IDYES, AbortRetryIgnore gets IDRETRY and every
    // other button set gets IDOK.
    if (!boxAnswers.empty()) {
        int a = boxAnswers.front();
        boxAnswers.pop_front();
        return a;
    }
    switch (buttons) {
    case BoxButtons::YesNo: return IDYES;
    case BoxButtons::AbortRetryIgnore: return IDRETRY;
    default: return IDOK;
    }
}

void TestHost::Beep() { std::lock_guard lock(mutex); ++beeps; }

void TestHost::SetStatusText(const std::string& text)
{
    std::lock_guard lock(mutex);
    statusTexts.push_back(text);
}

void TestHost::ReportLink(LinkReport report, unsigned long error)
{
    {
        std::lock_guard lock(mutex);
        linkReports.push_back(report);
    }
    // SayLinkReport is called only after the lock is released.
    SayLinkReport(report, error);
}

void TestHost::SetTrafficIcon(int iconId)
{
    std::lock_guard lock(mutex);
    trafficIcons.push_back(iconId);
}

bool TestHost::CallPageScript(PageView view, const std::string& function, const std::vector<ScriptArg>& args,
                              Variant*)
{
    std::lock_guard lock(mutex);
    scriptCalls.push_back({view, function, args});
    return true;
}

void TestHost::NavigateMain(const std::string& url)
{
    std::lock_guard lock(mutex);
    navigations.push_back(url);
    mainViewUrl = url;
}

std::string TestHost::MainViewUrl() { std::lock_guard lock(mutex); return mainViewUrl; }

void TestHost::MainViewClientSize(int& width, int& height)
{
    width = clientWidth;
    height = clientHeight;
}

void TestHost::RefreshViews() { std::lock_guard lock(mutex); ++refreshCount; }

void TestHost::ShowPageDialog(int resource, const Variant&, Variant*)
{
    std::lock_guard lock(mutex);
    pageDialogs.push_back(resource);
}

int TestHost::PopupMenu(const std::vector<std::string>& items)
{
    std::lock_guard lock(mutex);
    menus.push_back(items);
    // With no scripted answer left, the result is 0.
    if (menuAnswers.empty()) return 0;
    int a = menuAnswers.front();
    menuAnswers.pop_front();
    return a;
}

void TestHost::PumpUntil(const std::function<bool()>& done)
{
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<std::string> TestHost::OpenFileDialog(const std::string&, const std::vector<FileFilter>&, bool,
                                                  const std::string& folder)
{
    std::lock_guard lock(mutex);
    dialogFolders.push_back(folder);
    if (openFileAnswers.empty()) return {};
    auto a = openFileAnswers.front();
    openFileAnswers.pop_front();
    return a;
}

std::string TestHost::SaveFileDialog(const std::string&, const std::vector<FileFilter>&, const std::string&,
                                     const std::string&)
{
    std::lock_guard lock(mutex);
    if (saveFileAnswers.empty()) return {};
    auto a = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return a;
}

bool TestHost::ChooseFolder(const std::string&, std::string& folder)
{
    std::lock_guard lock(mutex);
    // The folder passed in is recorded before a scripted answer replaces it; with no answer left,
    // the folder stays unchanged and false is returned.
    dialogFolders.push_back(folder);
    if (folderAnswers.empty()) return false;
    folder = folderAnswers.front();
    folderAnswers.pop_front();
    return true;
}

std::unique_ptr<ProgressWindow> TestHost::CreateProgressWindow(bool)
{
    // The test keeps a shared reference to inspect the window after the dialog is gone.
    struct Shared : ProgressWindow {
        std::shared_ptr<TestProgressWindow> w;
        void SetCaption(const std::string& t) override { w->SetCaption(t); }
        void SetLine(int i, const std::string& t, bool c) override { w->SetLine(i, t, c); }
        void SetBar(int i, uint32_t t, uint32_t d) override { w->SetBar(i, t, d); }
        void ShowBar(int i, bool s) override { w->ShowBar(i, s); }
        void EnableCancel(bool e) override { w->EnableCancel(e); }
        void RunModal(const std::function<void()>& o, const std::function<void()>& c,
                      const std::function<bool()>& m) override { w->RunModal(o, c, m); }
        void Close() override { w->Close(); }
    };
    auto window = std::make_shared<TestProgressWindow>();
    {
        std::lock_guard lock(mutex);
        // The hooks are copied at creation, so setting progressHook later affects only windows
        // created afterwards.
        window->onShown = progressHook;
        window->onLine = progressLineHook;
        progressWindows.push_back(window);
    }
    // The returned wrapper forwards every call to the shared window, which stays alive in
    // progressWindows after the core destroys the wrapper.
    auto shared = std::make_unique<Shared>();
    shared->w = window;
    return shared;
}

bool TestHost::RunDialog(DialogModel& model)
{
    std::function<bool(DialogModel&)> handler;
    {
        std::lock_guard lock(mutex);
        // The handler is copied under the lock and run outside it, so other threads can use the
        // host while a scripted dialog runs.
        handler = dialogHandler;
    }
    return handler ? handler(model) : false;
}

int TestHost::GetProfileInt(const std::string& section, const std::string& entry, int def)
{
    std::lock_guard lock(mutex);
    auto s = profile.find(section);
    if (s == profile.end()) return def;
    auto e = s->second.find(entry);
    if (e == s->second.end()) return def;
    // Values are stored as text; one that is not a number reads as 0 through atoi.
    return std::atoi(e->second.c_str());
}

void TestHost::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    std::lock_guard lock(mutex);
    profile[section][entry] = std::to_string(value);
}

std::string TestHost::GetProfileString(const std::string& section, const std::string& entry, const std::string& def)
{
    std::lock_guard lock(mutex);
    auto s = profile.find(section);
    if (s == profile.end()) return def;
    auto e = s->second.find(entry);
    return e == s->second.end() ? def : e->second;
}

void TestHost::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    std::lock_guard lock(mutex);
    profile[section][entry] = value;
}

std::optional<std::string> TestHost::DocumentsFolder() { return documentsFolder; }
std::string TestHost::TempFolder() { return tempFolder; }

std::string TestHost::ExecutablePath()
{
    char buf[4096];
    // readlink does not terminate the buffer, so the length it returns bounds the string; on
    // failure a fixed path is used.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("/calyxa");
}

bool TestHost::DownloadToFile(const std::string& url, const std::string& path)
{
    return downloader ? downloader(url, path) : false;
}

std::string TestHost::DownloadToCache(const std::string& url)
{
    // The cache file is named by the hash of the URL, so the same URL maps to the same file within
    // one run.
    std::string path = tempFolder + "/cache-" + std::to_string(std::hash<std::string>{}(url));
    return DownloadToFile(url, path) ? path : std::string();
}

void TestHost::OpenInBrowser(const std::string& url)
{
    std::lock_guard lock(mutex);
    openedInBrowser.push_back(url);
}

bool TestHost::IsInternetConnected() { return internetConnected; }
bool TestHost::IsLeftCtrlDown() { return leftCtrlDown; }

bool TestHost::LoadHtmlText(const std::string& path, std::string& text)
{
    std::ifstream in(FileSystemPath(path), std::ios::binary); // a GBK path, as the desktop's loader takes it
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Without a fixed value, the base Host's clock answers.
SystemTime TestHost::LocalTime() { return fixedLocalTime ? *fixedLocalTime : Host::LocalTime(); }
uint32_t TestHost::TickCount() { return fixedTick ? *fixedTick : Host::TickCount(); }

bool TestHost::SetSystemTime(const SystemTime& utc)
{
    std::lock_guard lock(mutex);
    systemTimesSet.push_back(utc);
    return setSystemTimeResult;
}


TuneResult TestHost::PlayTune(const std::string& path)
{
    std::lock_guard lock(mutex);
    tunesPlayed.push_back(path);
    return tuneResult;
}

void TestHost::StartScreenCapture(std::function<void(const std::vector<uint8_t>* pixels)> done)
{
    ++capturesStarted;
    // The callback runs before this method returns, with a null pointer when capturePixels holds
    // nothing.
    if (done) done(capturePixels ? &*capturePixels : nullptr);
}
