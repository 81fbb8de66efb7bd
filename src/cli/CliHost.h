#pragma once
// The host of the command line: boxes become lines on standard error (a question takes the answer
// the command gave), the profile is the desktop program's file, progress windows draw a bar on a
// terminal (plain lines otherwise); pages, dialogs and web access are none (HeadlessHost). Core
// texts are GB18030; the terminal gets UTF-8.
#include <atomic>
#include <mutex>
#include <string>

#include "backup/TerminalText.h"
#include "cli/IniProfile.h"
#include "host/HeadlessHost.h"

class CliHost : public HeadlessHost {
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
    int MessageBox(const std::string& text, BoxIcon icon, BoxButtons buttons) override;
    void SetStatusText(const std::string& text) override;
    void ReportLink(LinkReport report, unsigned long error) override;
    void PumpUntil(const std::function<bool()>& done) override;
    std::unique_ptr<ProgressWindow> CreateProgressWindow(bool simple) override;
    int GetProfileInt(const std::string& section, const std::string& entry, int def) override;
    void WriteProfileInt(const std::string& section, const std::string& entry, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def) override;
    void WriteProfileString(const std::string& section, const std::string& entry, const std::string& value) override;
    std::optional<std::string> DocumentsFolder() override;
    std::string TempFolder() override;
    std::string ExecutablePath() override;
    // the command line just tries the server (the time service)
    bool IsInternetConnected() override { return true; }
    bool LoadHtmlText(const std::string& path, std::string& text) override;

private:
    mutable std::mutex m_mutex; // the profile, from any thread
    CIniProfile m_profile;
    std::string m_documents;
    CIniProfile m_overrides{""};
    std::atomic<int> m_questionAnswer{IDNO};
    std::atomic<bool> m_verbose{false};
};

// Writes a core text to standard error as UTF-8 with its controls escaped (its line breaks kept), with
// a newline.
void PrintError(const std::string& coreText);
