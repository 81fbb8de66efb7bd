#pragma once
// The host seam on Qt: boxes, the status bar, the pages, the profile (QSettings), folders, web
// access and the clock. Calls from other threads are carried to the user-interface thread.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "host/Host.h"
#include "shell/JobNotice.h"

class QSettings;
class CMainFrame;
class CCaptureWnd;

// Draws the dialog of one model kind (the rules half lives in the core); true: accepted.
using DialogDrawer = std::function<bool(DialogModel&)>;
void RegisterDialogDrawer(const std::string& kind, DialogDrawer drawer);

// Draws the models of one kind with the Qt dialog class made for them (constructed from the model).
template <class Dialog, class Model>
void RegisterDialogClass(const std::string& kind)
{
    RegisterDialogDrawer(kind, [](DialogModel& model) {
        Dialog dialog(static_cast<Model&>(model), QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    });
}

class QtHost : public Host {
public:
    struct Options {
        QString profileFile;     // empty: the user's profile (organisation Orvelle, application Calyxa)
        QString documentsFolder; // empty: the system's documents folder
    };
    explicit QtHost(const Options& options);
    ~QtHost() override;

    void SetFrame(CMainFrame* frame);
    QSettings& Settings() { return *m_settings; }

    // Tests answer message boxes themselves (the real ones would wait for a user).
    std::function<int(const std::string&, BoxIcon, BoxButtons)> boxHook;
    // Tests choose the folder of the folder chooser themselves (empty answer: cancelled).
    std::function<std::string(const std::string&)> folderHook;
    // Tests see the addresses given to the system browser instead of opening one.
    std::function<void(const std::string&)> browserHook;
    // Tests choose the files of an open dialog themselves (title, multiple) -> paths; empty: cancelled.
    std::function<std::vector<std::string>(const std::string&, bool)> openFileHook;
    // Where the last open dialog or folder chooser started (core text; empty: the desktop's choice).
    std::string dialogFolder;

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
    bool SetSystemTime(const SystemTime& utc) override;
    TuneResult PlayTune(const std::string& path) override;                 // QtHostMedia.cpp
    void StartScreenCapture(std::function<void(const std::vector<uint8_t>* pixels)> done) override;
    // Tests drive the capture window that StartScreenCapture shows.
    std::function<void(CCaptureWnd*)> captureHook;
    // Long jobs that end, or stop to ask, while the window is in the background are notified
    // (page tasks and progress windows; used on the user-interface thread only).
    CJobNotice& Jobs() { return m_jobs; }
    static bool WindowActive();

private:
    QPointer<CMainFrame> m_frame;
    std::unique_ptr<QSettings> m_settings;
    std::mutex m_settingsMutex;
    QString m_documents;
    CJobNotice m_jobs;
};

// Runs f on the user-interface thread and waits for it (directly when already there).
void RunOnUiThread(const std::function<void()>& f);
