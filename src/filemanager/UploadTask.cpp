// Uploading local files, and whole folders with everything in them, to a phone folder.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "filemanager/TransferTask.h"
#include "filemanager/Transfers.h"
#include "host/LastError.h"
#include "link/PhoneSession.h"
#include "link/ObexPacket.h"
#include "host/FileSystemPath.h"
#include "shell/ProgressDlg.h"

using namespace transfer;
namespace fs = std::filesystem;

namespace {

// The deepest folder level that is walked, where the given items are level 1; deeper folders are
// neither counted nor uploaded.
constexpr int kMaxDepth = 32;

// Carries the arguments into UploadTask through dlg.m_context and brings result back; it lives on
// UploadFiles' stack for as long as the dialog runs.
struct UploadContext {
    CPhoneSession& session;
    std::optional<std::string> phoneFolder;
    std::vector<std::string> paths;
    TransferQuestions& questions;
    bool result = false;
};

enum class Kind { Missing, File, Folder, Other };

Kind KindOf(const std::string& path)
{
    struct stat st{};
    // stat follows links, so a link given directly counts as its target; a path that stat fails on
    // is Missing.
    if (stat(FileSystemPath(path).c_str(), &st) != 0) return Kind::Missing;
    return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

// A local folder's entries (GBK paths), files first, then folders, each by name; links are not
// followed, so a folder that links to itself is uploaded once.
void FolderEntries(const std::string& folder, std::vector<std::string>& files, std::vector<std::string>& folders)
{
    std::error_code ec;
    // The walk stops at the first error, so an unreadable folder gives no entries or only some of
    // them, without failing the upload.
    for (fs::directory_iterator it(FileSystemPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        // Links are skipped so that a folder linking back to itself cannot loop.
        if (it->is_symlink(ec)) continue;
        const std::string name = it->path().filename().string();
        const std::string path = WithSlash(folder) + CorePath(name);
        if (it->is_directory(ec)) folders.push_back(path);
        else if (it->is_regular_file(ec)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
}

uint32_t CountLocalFiles(const std::string& path, int depth)
{
    const Kind kind = KindOf(path);
    // Anything that exists but is not a folder counts as one file, matching UploadTask, which
    // hands such a path to File.
    if (kind != Kind::Folder) return kind == Kind::Missing ? 0 : 1;
    // Past kMaxDepth a folder counts 0, matching Folder, which does not descend that deep.
    if (depth > kMaxDepth) return 0;
    std::vector<std::string> files, folders;
    FolderEntries(path, files, folders);
    uint32_t count = static_cast<uint32_t>(files.size());
    for (const std::string& f : folders) count += CountLocalFiles(f, depth + 1);
    return count;
}

// Mirrors local items into the phone's current folder, keeping that folder in step with the
// recursion: Folder enters a child by name and Up leaves it again.
class CUpload {
public:
    CUpload(CProgressDlg& dlg, CPhoneLink& link, TransferQuestions& questions, uint32_t total)
        : m_dlg(dlg), m_link(link), m_questions(questions), m_total(total)
    {
    }

    // False: the task ends (abort, cancel, lost line).
    bool File(const std::string& path, const std::string& phoneFolder);
    bool Folder(const std::string& path, const std::string& phoneFolder, int depth);

private:
    void Advance();
    // The phone's parent folder: SETPATH with the "back up a level" flag and no name (85 00 05 03 00).
    bool Up() { return m_link.UpFolder(); }

    CProgressDlg& m_dlg;
    CPhoneLink& m_link;
    TransferQuestions& m_questions;
    uint32_t m_total;
    uint32_t m_done = 0;
};

void CUpload::Advance()
{
    ++m_done;
    m_dlg.SetLine(4, CountLine(m_total, m_done));
    m_dlg.SetBar(1, m_total, m_done);
}

bool CUpload::File(const std::string& path, const std::string& phoneFolder)
{
    // A stop seen here ends the task before anything is sent.
    if (m_dlg.Stopped()) return false;
    m_dlg.SetLine(1, path, true);
    for (;;) {
        if (m_link.PutFile(path)) break;
        const uint32_t error = GetLastError();
        // A cancelled send ends the task without asking.
        if (error == kErrorCancelled) return false;
        const FailureAnswer answer = m_questions.Failed(CopyFailedText(phoneFolder + BaseName(path)), LineLost(error));
        // A lost line ends the task whatever the answer was.
        if (answer == FailureAnswer::kAbort || LineLost(error)) return false;
        // Ignore skips the file but still advances, so the count still reaches the total.
        if (answer != FailureAnswer::kRetry) break;
    }
    Advance();
    return true;
}

bool CUpload::Folder(const std::string& path, const std::string& phoneFolder, int depth)
{
    // A folder that is too deep is skipped with true, unless the dialog has stopped.
    if (m_dlg.Stopped() || depth > kMaxDepth) return !m_dlg.Stopped();
    const std::string name = BaseName(path);
    m_dlg.SetLine(1, path, true);
    for (;;) {
        // The phone's current folder must be phoneFolder here, because only the name is passed.
        if (m_link.SetFolder(name, true)) break;
        const bool lost = LineLost(GetLastError());
        const FailureAnswer answer = m_questions.Failed(CopyFailedText(phoneFolder + name), lost);
        if (answer == FailureAnswer::kAbort || lost) return false;
        // Ignore skips the whole folder without counting its files, so the bar can end short of
        // the total.
        if (answer != FailureAnswer::kRetry) return true;
    }
    // inner appears only in failure texts; sends go to the phone's current folder.
    const std::string inner = phoneFolder + name + "/";
    std::vector<std::string> files, folders;
    FolderEntries(path, files, folders);
    for (const std::string& f : files)
        if (!File(f, inner)) return false;
    for (const std::string& f : folders)
        if (!Folder(f, inner, depth + 1)) return false;
    // Going back up lets the next sibling be entered from the right folder; a failed Up ends the
    // task.
    return Up();
}

void UploadTask(CProgressDlg& dlg)
{
    auto& ctx = *static_cast<UploadContext*>(dlg.m_context);
    dlg.SetCaption("拷贝文件");
    dlg.SetLine(0, "拷贝文件到: " + ctx.phoneFolder.value_or(std::string()));
    dlg.SetLine(2, "准备 拷贝文件...");
    dlg.ShowBar(1, false);
    CPhoneLink& link = ctx.session.Link();
    ctx.result = false;
    // If the connection or OBEX open fails, result stays false and the dialog finishes with
    // nothing sent.
    if (ctx.session.EnsureConnected() && link.OpenObex(kObexFolderBrowsing)) {
        CPhoneLink::ProgressScope sink(link, &dlg);
        // With no folder given, phoneFolder is "" and failure texts show bare names.
        const std::string phoneFolder = WithSlash(ctx.phoneFolder.value_or(std::string()));
        // With no folder given, the browsing service's starting folder is used as it is.
        if (!ctx.phoneFolder || link.SetFolder(*ctx.phoneFolder, false)) {
            uint32_t total = 0;
            // The total is counted before any send, so the bar has a fixed end.
            for (const std::string& p : ctx.paths) total += CountLocalFiles(p, 1);
            dlg.SetLine(2, "");
            dlg.SetLine(4, TotalLine(total));
            dlg.ShowBar(1, true);
            CUpload upload(dlg, link, ctx.questions, total);
            bool ok = true;
            for (const std::string& p : ctx.paths) {
                const Kind kind = KindOf(p);
                // A missing path is skipped silently and does not end the loop.
                if (kind == Kind::Missing) continue;
                ok = kind == Kind::Folder ? upload.Folder(p, phoneFolder, 1) : upload.File(p, phoneFolder);
                if (!ok) break;
            }
            // A stop reports false even if every step succeeded.
            ctx.result = ok && !dlg.Stopped();
        }
        link.CloseObex();
    }
    dlg.Finish();
}

} // namespace

bool UploadFiles(CPhoneSession& session, const std::optional<std::string>& phoneFolder,
                 const std::vector<std::string>& localPaths, TransferQuestions& questions)
{
    UploadContext ctx{session, phoneFolder, localPaths, questions};
    CProgressDlg dlg(session.Worker());
    dlg.m_context = &ctx;
    dlg.m_task = UploadTask;
    // DoModal runs UploadTask and returns after the dialog closes, so ctx.result has been set by
    // then.
    dlg.DoModal();
    return ctx.result;
}

bool UploadDroppedFiles(CPhoneSession& session, const std::string& phoneFolder,
                        const std::vector<std::string>& droppedPaths, TransferQuestions& questions)
{
    // The same upload, with the phone folder always given.
    return UploadFiles(session, phoneFolder, droppedPaths, questions);
}
