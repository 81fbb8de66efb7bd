#pragma once
// The host of the command line: boxes become lines on standard error, the profile is the desktop
// program's file, progress windows draw a bar on a terminal (plain lines otherwise), and there is
// no page, dialog or web access. Core texts are GB18030; the terminal gets UTF-8.
#include <atomic>
#include <mutex>
#include <string>

#include "backup/TerminalText.h"
#include "cli/IniProfile.h"
#include "host/Host.h"

class CliHost : public Host {
public:
    CliHost(std::string profilePath, std::string documentsFolder);

    bool LoadProfile() { return m_profile.Load(); }
    // The answer questions get (the command line never waits for a user): IDYES/IDNO, and for
    // abort/retry/ignore IDABORT.
    void SetQuestionAnswer(int answer) { m_questionAnswer = answer; }
    // A value for this run only (--port), never written to the profile file. UTF-8.
    void Override(const std::string& section, const std::string& entry, const std::string& value);
    // Status texts are shown only with --verbose; failures are always shown.
    void SetVerbose(bool verbose) { m_verbose = verbose; }
    // The last warning shown, for the command's exit message.
    std::string LastWarning() const;
    void ClearLastWarning();

    int MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons) override;
    void Beep() override {}
    void SetStatusText(const std::string& text) override;
    void SetTrafficIcon(int) override {}
    void ReportLink(LinkReport report, unsigned long error) override;
    bool CallPageScript(PageView, const std::string&, const std::vector<ScriptArg>&, Variant*) override { return false; }
    void NavigateMain(const std::string&) override {}
    std::string MainViewUrl() override { return {}; }
    void MainViewClientSize(int& width, int& height) override { width = height = 0; }
    void RefreshViews() override {}
    void ShowPageDialog(int, const Variant&, Variant*) override {}
    int PopupMenu(const std::vector<std::string>&) override { return 0; }
    void PumpUntil(const std::function<bool()>& done) override;
    std::vector<std::string> OpenFileDialog(const std::string&, const std::vector<FileFilter>&, bool, const std::string&) override { return {}; }
    std::string SaveFileDialog(const std::string&, const std::vector<FileFilter>&, const std::string&,
                               const std::string&) override { return {}; }
    bool ChooseFolder(const std::string&, std::string&) override { return false; }
    std::unique_ptr<ProgressWindow> CreateProgressWindow(bool simple) override;
    bool RunDialog(DialogModel&) override { return false; }
    int GetProfileInt(const std::string& section, const std::string& entry, int def) override;
    void WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def) override;
    void WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;
    std::optional<std::string> DocumentsFolder() override;
    std::string TempFolder() override;
    std::string ExecutablePath() override;
    bool DownloadToFile(const std::string&, const std::string&) override { return false; }
    std::string DownloadToCache(const std::string&) override { return {}; }
    void OpenInBrowser(const std::string&) override {}
    // the command line just tries the server
    bool IsInternetConnected() override { return true; }
    bool IsLeftCtrlDown() override { return false; }
    bool LoadHtmlText(const std::string& path, std::string& text) override;
    bool SetSystemTime(const SystemTime&) override { return false; }

private:
    mutable std::mutex m_mutex; // the profile and the last warning, from any thread
    CIniProfile m_profile;
    std::string m_documents;
    CIniProfile m_overrides{""};
    std::string m_lastWarning;
    std::atomic<int> m_questionAnswer{IDNO};
    std::atomic<bool> m_verbose{false};
};

// Writes a core text to standard error as UTF-8 with its controls escaped (its line breaks kept), with
// a newline.
void PrintError(const std::string& coreText);
