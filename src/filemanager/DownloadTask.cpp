// Downloading phone entries: files first, then whole folders, each level the same way, so the
// phone's current folder is the files' folder while they are copied. The file manager's copy counts
// the files before it copies (one walk through the folders to count, one to copy); a whole tree's
// copy (a backup) walks once and counts as it goes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "filemanager/TransferNames.h"
#include "filemanager/TransferTask.h"
#include "filemanager/Transfers.h"
#include "host/LastError.h"
#include "link/PhoneSession.h"
#include "link/LinkErrors.h"
#include "host/FileSystemPath.h"
#include "shell/PrivateFolder.h"
#include "shell/ProgressDlg.h"

using namespace transfer;

namespace {

// A phone that lists a folder in every folder would take us down for ever.
constexpr int kMaxDepth = 32;

struct DownloadContext {
    CPhoneSession& session;
    std::string phoneFolder;
    std::string localFolder;
    const std::vector<CPhoneFileEntry>* entries;
    TransferQuestions& questions;
    bool result = false;
};

class CDownload {
public:
    // counted: the total is known beforehand; else it grows by each listing's files as the walk
    // reads it.
    CDownload(CProgressDlg& dlg, CPhoneLink& link, TransferQuestions& questions, uint32_t total, bool counted = true)
        : m_dlg(dlg), m_link(link), m_questions(questions), m_total(total), m_counted(counted)
    {
    }

    bool File(const std::string& phoneFolder, const std::string& localFolder, const CPhoneFileEntry& entry);
    bool Folder(const std::string& phoneParent, const std::string& localParent, const CPhoneFileEntry& entry,
                int depth);
    // The entries of the folder the session stands in (phoneFolder): its files, then its folders.
    bool Entries(const std::string& phoneFolder, const std::string& localFolder,
                 const std::vector<CPhoneFileEntry>& entries, int depth);
    // A listing the walk has just read, when the total grows with the walk.
    void Listed(const std::vector<CPhoneFileEntry>& entries);

private:
    void Advance();
    // An empty file of a name no one else uses, in the folder the file goes to, for the bytes
    // while they arrive; empty when none could be made.
    std::string PartFile(const std::string& localFolder);

    CProgressDlg& m_dlg;
    CPhoneLink& m_link;
    TransferQuestions& m_questions;
    CUniqueNames m_names;
    uint32_t m_total;
    uint32_t m_done = 0;
    bool m_counted;
};

uint32_t CountPhoneFiles(CPhoneLink& link, const std::string& path, const CProgressDlg& dlg, int depth)
{
    if (dlg.Stopped() || depth > kMaxDepth) return 0;
    std::vector<CPhoneFileEntry> entries;
    if (!link.SetFolder(path, false) || !link.ListFolder(entries)) return 0;
    uint32_t count = 0;
    for (const CPhoneFileEntry& e : entries) {
        if (dlg.Stopped()) return 0;
        if (!IsSinglePhoneName(e.name)) continue;
        count += e.folder ? CountPhoneFiles(link, WithSlash(path) + e.name, dlg, depth + 1) : 1;
    }
    return count;
}

// The folder's path for the system, without the "/" that would follow a link at its end.
std::string LocalFolderPath(const std::string& folder)
{
    std::string path = FileSystemPath(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool LocalExists(const std::string& path)
{
    struct stat st{};
    return lstat(FileSystemPath(path).c_str(), &st) == 0;
}

std::string CDownload::PartFile(const std::string& localFolder)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".calyxa-part-%08x", static_cast<unsigned>(random()));
        const std::string path = localFolder + name;
        const int fd = ::open(FileSystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    return std::string();
}

void CDownload::Listed(const std::vector<CPhoneFileEntry>& entries)
{
    if (m_counted) return;
    for (const CPhoneFileEntry& e : entries)
        if (!e.folder && IsSinglePhoneName(e.name)) ++m_total;
    m_dlg.SetLine(4, CountLine(m_total, m_done));
    m_dlg.SetBar(1, m_total, m_done);
}

void CDownload::Advance()
{
    ++m_done;
    m_dlg.SetLine(4, CountLine(m_total, m_done));
    m_dlg.SetBar(1, m_total, m_done);
}

bool CDownload::File(const std::string& phoneFolder, const std::string& localFolder, const CPhoneFileEntry& entry)
{
    if (m_dlg.Stopped()) return false;
    const std::string localName = SafeLocalName(entry.name);
    if (!IsSinglePhoneName(entry.name) || localName.empty()) return true; // refused: never counted
    m_dlg.SetLine(1, phoneFolder + entry.name, true);
    const std::string localPath = localFolder + m_names.Claim(localFolder, localName);
    bool result = true;
    for (;;) {
        if (LocalExists(localPath) && !m_questions.Overwrite(localPath)) break;
        // The bytes arrive under a hidden name and take the final one only when complete, so a
        // cancel or a failure never leaves a truncated file that looks like the real one.
        const std::string part = PartFile(localFolder);
        bool ok = !part.empty() && m_link.GetFile(entry.name, part);
        const uint32_t error = part.empty() ? kErrorFileNotFound : GetLastError();
        if (ok && std::rename(FileSystemPath(part).c_str(), FileSystemPath(localPath).c_str()) != 0) ok = false;
        if (ok) break;
        if (!part.empty()) ::unlink(FileSystemPath(part).c_str());
        if (error == kErrorCancelled) {
            result = false;
            break;
        }
        const FailureAnswer answer = m_questions.Failed(CopyFailedText(entry.name), LineLost(error));
        if (answer == FailureAnswer::kAbort || LineLost(error)) {
            result = false;
            break;
        }
        if (answer != FailureAnswer::kRetry) break;
    }
    Advance();
    return result;
}

bool CDownload::Folder(const std::string& phoneParent, const std::string& localParent, const CPhoneFileEntry& entry,
                       int depth)
{
    if (m_dlg.Stopped()) return false;
    const std::string localName = SafeLocalName(entry.name);
    if (!IsSinglePhoneName(entry.name) || localName.empty() || depth > kMaxDepth) return true;
    const std::string localFolder = localParent + m_names.Claim(localParent, localName) + "/";
    // An existing folder is fine, but never a link (nor a file) under the folder's name: what the
    // phone sends goes where the user chose, not where a link planted there points.
    while (::mkdir(LocalFolderPath(localFolder).c_str(), 0777) != 0 && !IsRealFolder(localFolder)) {
        const FailureAnswer answer = m_questions.Failed(CopyFailedText(entry.name), false);
        if (answer == FailureAnswer::kAbort) return false;
        if (answer != FailureAnswer::kRetry) return true;
    }
    // From the parent, or from the last folder of the sibling before, the link goes the shortest
    // way: down by name, or up as far as needed and down.
    const std::string phoneFolder = phoneParent + entry.name + "/";
    std::vector<CPhoneFileEntry> entries;
    // A folder the phone will not open or list is skipped; a line that is gone ends the copy, which
    // must not pass for complete.
    if (!m_link.SetFolder(phoneFolder, false) || !m_link.ListFolder(entries)) return !LineLost(GetLastError());
    Listed(entries);
    return Entries(phoneFolder, localFolder, entries, depth);
}

bool CDownload::Entries(const std::string& phoneFolder, const std::string& localFolder,
                        const std::vector<CPhoneFileEntry>& entries, int depth)
{
    for (const CPhoneFileEntry& e : entries)
        if (!e.folder && !File(phoneFolder, localFolder, e)) return false;
    for (const CPhoneFileEntry& e : entries)
        if (e.folder && !Folder(phoneFolder, localFolder, e, depth + 1)) return false;
    return true;
}

void DownloadTask(CProgressDlg& dlg)
{
    auto& ctx = *static_cast<DownloadContext*>(dlg.m_context);
    ctx.result = DownloadEntriesIn(ctx.session, dlg, ctx.phoneFolder, ctx.localFolder, *ctx.entries, ctx.questions);
    dlg.Finish();
}

} // namespace

bool DownloadEntriesIn(CPhoneSession& session, CProgressDlg& dlg, const std::string& phoneFolderGiven,
                       const std::string& localFolderGiven, const std::vector<CPhoneFileEntry>& entries,
                       TransferQuestions& questions)
{
    DownloadContext ctx{session, phoneFolderGiven, localFolderGiven, &entries, questions};
    dlg.SetCaption("拷贝文件");
    dlg.SetLine(0, "拷贝文件...");
    dlg.SetLine(2, "准备 拷贝文件...");
    dlg.ShowBar(1, false);
    ctx.result = false;
    CPhoneLink& link = session.Link();
    if (session.EnsureConnected() && link.OpenObex(kObexFolderBrowsing)) {
        const std::string phoneFolder = WithSlash(ctx.phoneFolder);
        const std::string localFolder = WithSlash(ctx.localFolder);
        uint32_t total = 0;
        for (const CPhoneFileEntry& e : *ctx.entries) {
            if (!IsSinglePhoneName(e.name)) continue;
            total += e.folder ? CountPhoneFiles(link, phoneFolder + e.name, dlg, 1) : 1;
        }
        dlg.SetLine(2, "");
        dlg.SetLine(4, TotalLine(total));
        dlg.ShowBar(1, true);
        CPhoneLink::ProgressScope sink(link, &dlg);
        if (link.SetFolder(phoneFolder, false)) {
            CDownload download(dlg, link, questions, total);
            ctx.result = download.Entries(phoneFolder, localFolder, *ctx.entries, 0) && !dlg.Stopped();
        }
        link.CloseObex();
    }
    return ctx.result;
}

bool DownloadTreeIn(CPhoneSession& session, CProgressDlg& dlg, const std::string& phoneFolderGiven,
                    const std::string& localFolderGiven, TransferQuestions& questions)
{
    dlg.SetCaption("拷贝文件");
    dlg.SetLine(0, "拷贝文件...");
    dlg.SetLine(2, "准备 拷贝文件...");
    dlg.ShowBar(1, false);
    CPhoneLink& link = session.Link();
    if (!session.EnsureConnected() || !link.OpenObex(kObexFolderBrowsing)) return false;
    const std::string phoneFolder = WithSlash(phoneFolderGiven);
    bool ok = false;
    std::vector<CPhoneFileEntry> entries;
    const bool listed = link.SetFolder(phoneFolder, false) && link.ListFolder(entries);
    // a folder the phone will not enter or list at the top is one it does not offer
    if (!listed && !LineLost(GetLastError())) questions.NotSupported();
    if (listed) {
        CPhoneLink::ProgressScope sink(link, &dlg);
        CDownload download(dlg, link, questions, 0, false);
        dlg.SetLine(2, "");
        download.Listed(entries);
        dlg.ShowBar(1, true);
        ok = download.Entries(phoneFolder, WithSlash(localFolderGiven), entries, 0) && !dlg.Stopped();
    }
    link.CloseObex();
    return ok;
}

bool DownloadEntries(CPhoneSession& session, const std::string& phoneFolder, const std::string& localFolder,
                     const std::vector<CPhoneFileEntry>& entries, TransferQuestions& questions)
{
    DownloadContext ctx{session, phoneFolder, localFolder, &entries, questions};
    CProgressDlg dlg(session.Worker());
    dlg.m_context = &ctx;
    dlg.m_task = DownloadTask;
    dlg.DoModal();
    return ctx.result;
}

bool DownloadTree(CPhoneSession& session, const std::string& phoneFolder, const std::string& localFolder,
                  TransferQuestions& questions)
{
    bool result = false;
    CProgressDlg dlg(session.Worker());
    dlg.m_task = [&](CProgressDlg& d) {
        result = DownloadTreeIn(session, d, phoneFolder, localFolder, questions);
        d.Finish();
    };
    dlg.DoModal();
    return result;
}
