// Deleting phone files (folders are never in the list).
#include <cstdio>

#include "filemanager/TransferTask.h"
#include "filemanager/Transfers.h"
#include "host/LastError.h"
#include "link/PhoneSession.h"
#include "shell/SimpleProgressDlg.h"

using namespace transfer;

namespace {

// Everything the task needs, handed over through the dialog's m_context; it lives on
// DeletePhoneFiles' stack, which outlasts the modal dialog.
struct DeleteContext {
    CPhoneSession& session;
    std::string phoneFolder;
    const std::vector<CPhoneFileEntry>* files;
    TransferQuestions& questions;
};

void DeleteTask(CSimpleProgressDlg& dlg)
{
    auto& ctx = *static_cast<DeleteContext*>(dlg.m_context);
    const auto total = static_cast<uint32_t>(ctx.files->size());
    dlg.SetCaption("删除文件");
    dlg.SetLine(0, "删除文件...");
    // The preparing text replaces the total at once and stays until the first deletion is counted.
    dlg.SetLine(2, TotalLine(total));
    dlg.SetLine(2, "准备 删除文件...");
    CPhoneLink& link = ctx.session.Link();
    if (ctx.session.EnsureConnected() && link.OpenObex(kObexFolderBrowsing)) {
        const std::string folder = WithSlash(ctx.phoneFolder);
        bool open = true;
        // If the phone will not enter the folder, nothing is deleted and the OBEX target is still
        // closed below.
        if (link.SetFolder(folder, false)) {
            for (uint32_t i = 0; i < total; ++i) {
                const CPhoneFileEntry& e = (*ctx.files)[i];
                dlg.SetLine(1, folder + e.name);
                // A stop is checked before each file, so a deletion already under way completes.
                if (dlg.Stopped()) break;
                bool abort = false;
                // This repeats until the delete succeeds or the user gives up. Retry loops only
                // while the line is up, Abort or a lost line ends the task, and any other answer
                // moves on to the next file, which is still counted.
                while (!link.DeletePhoneFile(e.name)) {
                    // After a lost line a retry cannot succeed: tell, and end.
                    const bool lost = LineLost(GetLastError());
                    const FailureAnswer answer = ctx.questions.Failed("无法删除文件:\r\n" + folder + e.name, lost);
                    if (!lost && answer == FailureAnswer::kRetry) continue;
                    abort = lost || answer == FailureAnswer::kAbort;
                    break;
                }
                // The target is closed here and open is cleared, so CloseObex is not called a
                // second time below.
                if (abort) {
                    link.CloseObex();
                    open = false;
                    break;
                }
                dlg.SetLine(2, CountLine(total, i + 1));
                dlg.SetBar(total, i + 1);
            }
        }
        if (open) link.CloseObex();
    }
    dlg.Finish();
}

} // namespace

bool DeletePhoneFiles(CPhoneSession& session, const std::string& phoneFolder, const std::vector<CPhoneFileEntry>& files,
                      TransferQuestions& questions)
{
    char text[128];
    std::snprintf(text, sizeof text, "确实要删除选中的%zu项吗？", files.size());
    // Nothing is deleted without confirmation; true means the task ran, not that every file was
    // removed.
    if (TheHost().MessageBox(text, BoxIcon::Question, BoxButtons::OkCancel) != IDOK) return false;
    DeleteContext ctx{session, phoneFolder, &files, questions};
    CSimpleProgressDlg dlg(session.Worker());
    dlg.m_context = &ctx;
    dlg.m_task = DeleteTask;
    dlg.DoModal();
    return true;
}
