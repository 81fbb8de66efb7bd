// A record store file from outside (a saved message list, a copied pb.dat): opening it either
// fails with its fault (nothing shown, nothing ended) or gives a store whose slots read and write
// within the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "contacts/RecordFile.h"
#include "host/Host.h"

namespace {

// Only the message box and the profile are used by the store.
class FuzzHost : public Host {
public:
    // The host opens no window and takes every box as answered OK; the other calls do nothing or
    // give back an empty, false or default value.
    int MessageBox(const std::string&, BoxIcon, BoxButtons) override { return IDOK; }
    void Beep() override {}
    void SetStatusText(const std::string&) override {}
    void ReportLink(LinkReport, unsigned long) override {}
    void SetTrafficIcon(int) override {}
    bool CallPageScript(PageView, const std::string&, const std::vector<ScriptArg>&, Variant*) override
    {
        return false;
    }
    void NavigateMain(const std::string&) override {}
    std::string MainViewUrl() override { return {}; }
    void MainViewClientSize(int& w, int& h) override { w = h = 0; }
    void RefreshViews() override {}
    void ShowPageDialog(int, const Variant&, Variant*) override {}
    int PopupMenu(const std::vector<std::string>&) override { return 0; }
    void PumpUntil(const std::function<bool()>&) override {}
    std::vector<std::string> OpenFileDialog(const std::string&, const std::vector<FileFilter>&, bool,
                                            const std::string&) override
    {
        return {};
    }
    std::string SaveFileDialog(const std::string&, const std::vector<FileFilter>&, const std::string&,
                               const std::string&) override
    {
        return {};
    }
    bool ChooseFolder(const std::string&, std::string&) override { return false; }
    std::unique_ptr<ProgressWindow> CreateProgressWindow(bool) override { return nullptr; }
    bool RunDialog(DialogModel&) override { return false; }
    // Profile reads return the caller's default, so the store runs on its own defaults each time.
    int GetProfileInt(const std::string&, const std::string&, int def) override { return def; }
    void WriteProfileInt(const std::string&, const std::string&, int) override {}
    std::string GetProfileString(const std::string&, const std::string&, const std::string& def) override
    {
        return def;
    }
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

// Bytes 8 to 11 are taken as a little-endian size: 00 01 00 00 gives 256, while a shorter input, 0
// or more than 4096 gives 612.
uint32_t RecordSizeOf(const uint8_t* data, size_t size)
{
    if (size < 12) return 612;
    const uint32_t v = uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 | uint32_t(data[11]) << 24;
    return v >= 1 && v <= 4096 ? v : 612; // the file's own size, so the fuzzer gets past the header
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The host is static so the pointer passed to SetHost outlives each run.
    static FuzzHost host;
    SetHost(&host);
    // The name carries the process id so parallel fuzzing processes write separate files; the exit
    // handler builds the same name again to remove it.
    static const std::string path = [] {
        std::string p = "/tmp/calyxa-fuzz-record-" + std::to_string(getpid()) + ".dat";
        std::atexit([] { std::remove(("/tmp/calyxa-fuzz-record-" + std::to_string(getpid()) + ".dat").c_str()); });
        return p;
    }();
    // The file is rewritten with exactly this input; if it cannot be opened, the last run's file
    // is left as it was.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const uint32_t recordSize = RecordSizeOf(data, size);
    // The low bit of the last byte chooses read-only, e.g. 0x03 opens read-only and 0x02 writable.
    const bool readOnly = size > 0 && (data[size - 1] & 1);
    CRecordFile store;
    if (!store.Open(path, readOnly, recordSize, true)) {
        // A failed open must leave a fault recorded and the store closed.
        if (store.Fault() == RecordFileFault::kNone || store.IsOpen()) __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> record(recordSize, 0x5A);
    int32_t cursor = 0;
    int reads = 0;
    // At most 64 records are read, which bounds the loop if the cursor never ends.
    while (store.ReadNext(cursor, record) && ++reads < 64) {
    }
    int32_t slot = -1;
    if (store.Append(record, slot)) {
        // The slot Append reports has to lie within the store's slot count.
        if (slot < 0 || slot >= store.SlotCount()) __builtin_trap();
        store.Replace(slot, record);
        store.Erase(slot);
    }
    // Slot 0 is erased whether or not the append worked, and the calls below run on a read-only
    // store too.
    store.Erase(0);
    store.TrimFreeTail();
    store.WriteHeader();
    store.Clear();
    return 0;
}
