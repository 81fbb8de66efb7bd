/*
 * Runs a backup as the task of a modal progress dialog and turns backup results and restore plans
 * into the texts the user sees. Each step name is reported through the step callback. The callback
 * shows the step's text in the dialog and answers false once the user has stopped the dialog,
 * which cancels the backup at that step. The report and plan texts are built by formatting counts
 * into fixed lines.
 */
#include "backup/BackupTask.h"

#include <cstdio>

#include "link/PhoneSession.h"
#include "host/FileSystemPath.h"
#include "shell/ProgressDlg.h"

namespace {
// Always passes three counts; a format that uses fewer leaves the rest unread, and text longer
// than the 256-byte buffer is cut off.
std::string Format(const char* format, size_t a, size_t b = 0, size_t c = 0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// The step names of the service, as the dialog shows them.
std::string StepText(const std::string& step)
{
    if (step == "device information") return "读取手机信息...";
    if (step == "messages") return "读取短消息...";
    if (step == "contacts") return "读取通讯录...";
    if (step == "notes and calendar") return "读取便签和日程...";
    if (step == "files") return "拷贝文件...";
    if (step == "manifest") return "核对备份...";
    // An unknown step name is shown as it came.
    return step;
}
} // namespace

BackupResult RunBackupTask(CPhoneSession& session, const std::string& dir)
{
    BackupResult result;
    CProgressDlg dialog(session.Worker());
    // result is captured by reference and filled inside the task; it is read only after DoModal
    // returns.
    dialog.m_task = [&](CProgressDlg& d) {
        d.SetCaption("备份");
        d.SetLine(0, "准备备份...");
        result = MakeBackup(
            session,
            FileSystemPath(dir),
            [&d](const std::string& step) {
                // Answering false makes MakeBackup stop and report Cancelled.
                if (d.Stopped()) return false;
                d.SetCaption("备份");
                d.SetLine(0, StepText(step));
                return true;
            },
            HostQuestions(), &d);
        d.Finish();
    };
    dialog.DoModal();
    // Only a successful backup has a folder, so a failed one stays empty rather than being
    // converted.
    if (!result.folder.empty()) result.folder = CorePath(result.folder);
    return result;
}

std::string BackupReportText(const BackupResult& r)
{
    // Every error returns its fixed text; only None goes on to the counts.
    switch (r.error) {
    case BackupError::None: break;
    case BackupError::Cancelled: return "备份已取消，没有保留任何文件。";
    case BackupError::Folder: return "无法创建备份文件夹。";
    case BackupError::Phone: return "读取手机数据失败，备份没有完成，没有保留任何文件。";
    case BackupError::Write: return "写入备份文件失败，备份没有完成，没有保留任何文件。";
    }
    const BackupCounts& c = r.counts;
    // For example, 3 contacts, 12 messages, 40 files, 2 events and 1 task give "联系人：3 个", "短消息：12
    // 条", then the file, event and task lines in that order.
    return "备份已保存到：\n" + r.folder + "\n\n" + Format("联系人：%zu 个\n短消息：%zu 条\n", c.contacts, c.messages) +
           Format("文件：%zu 个\n日程：%zu 个\n任务：%zu 个", c.files, c.events, c.tasks);
}

std::string RestorePlanText(const RestoreParts& parts, const RestorePlan& p)
{
    std::string text;
    // The phone line appears only when contacts are chosen and go to the phone; a backup from
    // another phone adds the note that only new cards will be added.
    if (parts.contacts && parts.contactsToPhone) {
        text += Format("手机通讯录：新增 %zu 个，更新 %zu 个，%zu 个已在手机中", p.phoneAdd, p.phoneUpdate, p.phoneSame);
        text += p.samePhone ? "\n" : "（备份来自另一部手机，只新增）\n";
    }
    if (parts.contacts && parts.contactsToLocal)
        text += Format("本地通讯录：新增 %zu 个，%zu 个已存在\n", p.localAdd, p.localSame);
    if (parts.messages)
        text += Format("短消息档案：新增 %zu 条，%zu 条已存在\n", p.messagesAdd, p.messagesPresent);
    if (parts.files)
        text += Format("手机文件：新增 %zu 个，替换 %zu 个，%zu 个相同\n", p.filesAdd, p.filesReplace, p.filesSame);
    return text;
}
