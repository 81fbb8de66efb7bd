/*
 * Declares the test host as public fields that tests fill and read directly. These are the logs of
 * what the core displayed, the queues and flags that answer its questions, and the hooks that let
 * a test act while a progress window or dialog is open. Task threads append to these fields under
 * the recursive mutex, so a test reading them while tasks run should hold it too. ScopedTestHost
 * hands one host to SetHost for a test's lifetime.
 */
#pragma once
// A host for tests: records what the core shows and answers from a script the test sets up.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "host/Host.h"

// One record per MessageBox call, in call order.
struct RecordedBox {
    std::string text;
    BoxIcon icon;
    BoxButtons buttons;
};

// One record per CallPageScript call, which always reports success.
struct RecordedScriptCall {
    PageView view;
    std::string function;
    std::vector<ScriptArg> args;
};

class TestProgressWindow : public ProgressWindow {
public:
    // Guards this window's fields; the hooks and the cancel handler are called outside it.
    std::mutex mutex;
    std::string caption;
    // Holds the latest text per line index. lineHistory keeps every SetLine in order, so a line
    // written twice appears twice there but once here.
    std::map<int, std::string> lines;
    std::vector<std::pair<int, std::string>> lineHistory;
    std::map<int, std::pair<uint32_t, uint32_t>> bars; // index -> (total, done)
    struct BarStep {
        int index;
        uint32_t total, done;
    };
    std::vector<BarStep> barHistory;
    // Only recorded; showing or hiding a bar leaves bars and barHistory unchanged.
    std::map<int, bool> barShown;
    bool cancelEnabled = true;
    // Counts Close calls and is never reset; RunModal returns only once it is non-zero and
    // mayClose answers true.
    int closeRequests = 0;
    std::function<void(TestProgressWindow&)> onShown; // runs on the modal loop's thread after open
    std::function<void()> cancelHandler;
    std::function<void(TestProgressWindow&, int, const std::string&)> onLine; // after each SetLine

    void SetCaption(const std::string& text) override;
    void SetLine(int index, const std::string& text, bool compactPath) override;
    void SetBar(int index, uint32_t total, uint32_t done) override;
    void ShowBar(int index, bool show) override;
    void EnableCancel(bool enable) override;
    void RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                  const std::function<bool()>& mayClose) override;
    void Close() override;
    // Presses Cancel as the user would.
    void PressCancel();

private:
    std::condition_variable m_cv;
};

class TestHost : public Host {
public:
    TestHost();
    ~TestHost() override;

    // --- what the core showed ---
    std::vector<RecordedBox> boxes;
    std::vector<std::string> statusTexts;
    std::vector<int> trafficIcons;
    std::vector<RecordedScriptCall> scriptCalls;
    std::vector<std::string> navigations;
    std::vector<std::string> openedInBrowser;
    std::vector<int> pageDialogs;
    std::vector<std::vector<std::string>> menus; // items of every pop-up menu shown
    int refreshCount = 0;
    int beeps = 0;
    std::vector<LinkReport> linkReports;

    // --- the script of answers ---
    std::deque<int> boxAnswers;                 // next answers; when empty: IDOK / IDYES / IDRETRY
    // When empty, OpenFileDialog returns no files.
    std::deque<std::vector<std::string>> openFileAnswers;
    // When empty, SaveFileDialog returns "".
    std::deque<std::string> saveFileAnswers;
    // When empty, ChooseFolder answers false.
    std::deque<std::string> folderAnswers;
    std::vector<std::string> dialogFolders; // where each file dialog and folder chooser started
    // When empty, PopupMenu returns 0.
    std::deque<int> menuAnswers;
    // When unset, RunDialog returns false.
    std::function<bool(DialogModel&)> dialogHandler;
    // Copied into each new window as its onShown when the window is created.
    std::function<void(TestProgressWindow&)> progressHook;
    std::function<void(TestProgressWindow&, int, const std::string&)> progressLineHook; // SetLine of new windows
    // Every window created, in order; these references keep the windows alive after the core drops
    // its wrapper.
    std::vector<std::shared_ptr<TestProgressWindow>> progressWindows;
    std::optional<std::string> documentsFolder;  // set by the constructor to a fresh temp folder
    std::string tempFolder;
    // Starts at this URL and follows each NavigateMain.
    std::string mainViewUrl = "res:///300";
    int clientWidth = 800, clientHeight = 600;
    bool internetConnected = true;
    bool leftCtrlDown = false;
    // When unset, downloads fail and DownloadToCache returns "".
    std::function<bool(const std::string&, const std::string&)> downloader;
    std::optional<uint32_t> fixedTick;           // when set, TickCount answers it
    std::optional<SystemTime> fixedLocalTime;
    std::vector<SystemTime> systemTimesSet;
    bool setSystemTimeResult = true;
    // Maps section to entry to text. Integers are stored as decimal text, so WriteProfileInt(s, e,
    // 42) followed by GetProfileString(s, e, "") gives "42".
    std::map<std::string, std::map<std::string, std::string>> profile;
    std::vector<std::string> tunesPlayed;        // paths given to PlayTune
    TuneResult tuneResult = TuneResult::Playing;
    std::optional<std::vector<uint8_t>> capturePixels; // what the capture window hands back; none: cancelled
    int capturesStarted = 0;

    // Returns "" when no status text has been set.
    std::string LastStatus() const { return statusTexts.empty() ? std::string() : statusTexts.back(); }

    // Host
    int MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons) override;
    void Beep() override;
    void SetStatusText(const std::string& text) override;
    void SetTrafficIcon(int iconId) override;
    void ReportLink(LinkReport report, unsigned long error) override;
    bool CallPageScript(PageView view, const std::string& function, const std::vector<ScriptArg>& args,
                        Variant* result) override;
    void NavigateMain(const std::string& url) override;
    std::string MainViewUrl() override;
    void MainViewClientSize(int& width, int& height) override;
    void RefreshViews() override;
    void ShowPageDialog(int resource, const Variant& argument, Variant* result) override;
    int PopupMenu(const std::vector<std::string>& items) override;
    void PumpUntil(const std::function<bool()>& done) override;
    std::vector<std::string> OpenFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                                            bool multiple, const std::string& folder) override;
    std::string SaveFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                               const std::string& defaultName, const std::string& defaultExt) override;
    bool ChooseFolder(const std::string& title, std::string& folder) override;
    std::unique_ptr<ProgressWindow> CreateProgressWindow(bool simple) override;
    bool RunDialog(DialogModel& model) override;
    int GetProfileInt(const std::string& section, const std::string& entry, int def) override;
    void WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& def) override;
    void WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;
    std::optional<std::string> DocumentsFolder() override;
    std::string TempFolder() override;
    std::string ExecutablePath() override;
    bool DownloadToFile(const std::string& url, const std::string& path) override;
    std::string DownloadToCache(const std::string& url) override;
    void OpenInBrowser(const std::string& url) override;
    bool IsInternetConnected() override;
    bool IsLeftCtrlDown() override;
    bool LoadHtmlText(const std::string& path, std::string& text) override;
    SystemTime LocalTime() override;
    uint32_t TickCount() override;
    bool SetSystemTime(const SystemTime& utc) override;
    TuneResult PlayTune(const std::string& path) override;
    void StartScreenCapture(std::function<void(const std::vector<uint8_t>* pixels)> done) override;

    // Recursive, so a thread that already holds it, a test included, can still call host methods
    // that lock it.
    std::recursive_mutex mutex; // task threads call the host too

private:
    // Made by mkdtemp under /tmp/calyxa-test-.
    std::string m_root; // removed on destruction
};

// Installs a fresh TestHost for the life of a test.
class ScopedTestHost {
public:
    // host is constructed before this body runs, and SetHost(nullptr) runs in the destructor body
    // before host is destroyed.
    ScopedTestHost() { SetHost(&host); }
    ~ScopedTestHost() { SetHost(nullptr); }
    TestHost host;
};
