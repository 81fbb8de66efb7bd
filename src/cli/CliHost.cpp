/*
 * Implements the command line's host. Boxes and status texts go to standard error through
 * PrintError, and questions get the answer set beforehand. Progress windows are TerminalProgress
 * objects. Profile reads look first at this run's overrides and then at the profile file. Every
 * profile access holds m_mutex, and writes are saved to the file at once. Texts cross between the
 * core's GB18030 and UTF-8 at the terminal, the profile file and the file system.
 */
#include "cli/CliHost.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "cli/TerminalProgress.h"
#include "host/CodePage.h"
#include "shell/LinkReportText.h"


void PrintError(const std::string& coreText)
{
    // A message box's lines end in CR LF; the lines stay, every other control is shown escaped.
    std::string text = TerminalText(coreText);
    // Only the CR of each CR LF is erased, so "a\r\nb" becomes "a\nb"; searching on from the same
    // position finds the next pair.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    std::fprintf(stderr, "%s\n", VisibleControls(text, true).c_str());
}

CliHost::CliHost(std::string profilePath, std::string documentsFolder)
    : m_profile(std::move(profilePath)), m_documents(std::move(documentsFolder))
{
}

int CliHost::MessageBox(const std::string& text, BoxIcon, BoxButtons buttons)
{
    PrintError(text);
    // Nobody is there to answer: the answer given is said, so the output tells what happened.
    const bool yes = m_questionAnswer == IDYES;
    switch (buttons) {
    case BoxButtons::Ok: return IDOK;
    case BoxButtons::OkCancel:
        std::fprintf(stderr, "calyxa-cli: answered %s\n", yes ? "OK" : "cancel");
        return yes ? IDOK : IDCANCEL;
    case BoxButtons::YesNo:
        std::fprintf(stderr, "calyxa-cli: answered %s\n", yes ? "yes" : "no");
        return yes ? IDYES : IDNO;
    case BoxButtons::AbortRetryIgnore:
        std::fprintf(stderr, "calyxa-cli: answered abort\n");
        return IDABORT;
    }
    return IDCANCEL;
}

void CliHost::SetStatusText(const std::string& text)
{
    if (m_verbose && !text.empty()) PrintError(text);
}

void CliHost::ReportLink(LinkReport report, unsigned long error) { SayLinkReport(report, error); }

// Polls the condition every 5 milliseconds on the calling thread, and never returns while done
// stays false.
void CliHost::PumpUntil(const std::function<bool()>& done)
{
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::unique_ptr<ProgressWindow> CliHost::CreateProgressWindow(bool) { return std::make_unique<TerminalProgress>(); }

void CliHost::Override(const std::string& section, const std::string& entry, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overrides.Set(section, entry, value);
}

int CliHost::GetProfileInt(const std::string& section, const std::string& entry, int def)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto v = m_overrides.Get(section, entry);
    if (!v) v = m_profile.Get(section, entry);
    // An empty value, or one with more than a decimal number in it such as "12x", answers def.
    if (!v || v->empty()) return def;
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    return *end == '\0' ? int(n) : def;
}

void CliHost::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Overrides are left alone, so an entry that has an override still reads back as the override
    // for the rest of the run.
    m_profile.Set(section, entry, std::to_string(value));
    m_profile.Save();
}

std::string CliHost::GetProfileString(const std::string& section, const std::string& entry, const std::string& def)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto v = m_overrides.Get(section, entry);
    if (!v) v = m_profile.Get(section, entry);
    // The stored text is UTF-8. An empty stored value is answered as it is, where GetProfileInt
    // would fall back to def.
    return v ? Utf8ToGbk(*v) : def;
}

void CliHost::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_profile.Set(section, entry, GbkToUtf8(value));
    m_profile.Save();
}

std::optional<std::string> CliHost::DocumentsFolder()
{
    std::string folder = m_documents.empty() ? DefaultDocumentsFolder() : m_documents;
    // --documents may be given relative to where the command runs: the core wants it whole.
    if (!folder.empty() && folder[0] != '/') {
        char here[4096];
        if (!::getcwd(here, sizeof here)) return std::nullopt;
        folder = std::string(here) + "/" + folder;
    }
    // Makes each prefix that ends before a slash, then the whole path; for "/a/b" that is "/a",
    // then "/a/b". Failures such as an existing folder are ignored, and the stat below decides.
    for (size_t p = 1; p <= folder.size(); ++p)
        if (p == folder.size() || folder[p] == '/') ::mkdir(folder.substr(0, p).c_str(), 0700);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return Utf8ToGbk(folder);
}

std::string CliHost::TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    return Utf8ToGbk(tmp && *tmp ? tmp : "/tmp");
}

std::string CliHost::ExecutablePath()
{
    char buf[4096];
    // readlink does not end the text with a NUL, so the length n builds the string; a failure
    // gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? Utf8ToGbk(std::string(buf, size_t(n))) : std::string();
}

bool CliHost::LoadHtmlText(const std::string& path, std::string& text)
{
    std::ifstream in(GbkToUtf8(path), std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
