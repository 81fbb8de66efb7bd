/*
 * Runs the backup and restore commands on the phone session. A backup asks for a parent folder and
 * runs the task while the session's busy scope is held. It reports failure or cancellation in a
 * message box and success in a non-modal result window. A restore asks for a backup folder and the
 * parts to put back, then plans on the session's worker and shows the planned changes for
 * confirmation. It then applies records on the worker and files afterwards, and makes the card and
 * message pages reread their data.
 */
#include "desktop/BackupCommands.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "backup/BackupTask.h"
#include "desktop/GbkText.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "host/FileSystemPath.h"
#include "shell/MessageBoxes.h"
#include "shell/PageModule.h"

namespace {
// The parts of a backup to put back; false when the user cancelled or chose none.
bool AskRestoreParts(QWidget* parent, RestoreParts& parts)
{
    // The dialog lives on the stack and runs modally; the layout, labels and boxes are its
    // children and go with it.
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("恢复"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("请选择要恢复的内容："), &dialog));
    auto* toPhone = new QCheckBox(QStringLiteral("通讯录 → 手机（同一部手机按记录更新，其余新增）"), &dialog);
    auto* toLocal = new QCheckBox(QStringLiteral("通讯录 → 本地通讯录"), &dialog);
    auto* messages = new QCheckBox(QStringLiteral("短消息 → 本地短消息档案"), &dialog);
    auto* files = new QCheckBox(QStringLiteral("文件 → 手机中原来的文件夹"), &dialog);
    // By default contacts go to the phone and messages are restored; local contacts and files
    // start unchecked.
    toPhone->setChecked(true);
    messages->setChecked(true);
    for (QCheckBox* box : {toPhone, toLocal, messages, files}) layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On cancel, parts is left as the caller passed it.
    if (dialog.exec() != QDialog::Accepted) return false;
    parts.contactsToPhone = toPhone->isChecked();
    parts.contactsToLocal = toLocal->isChecked();
    // Contacts count as chosen when either destination is checked.
    parts.contacts = parts.contactsToPhone || parts.contactsToLocal;
    parts.messages = messages->isChecked();
    parts.files = files->isChecked();
    // OK with every box cleared also gives false, so the caller treats it like a cancel.
    return parts.contacts || parts.messages || parts.files;
}
} // namespace

CBackupResultDialog::CBackupResultDialog(QWidget* parent, const QString& folder, const QString& text)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("backupResult"));
    setWindowTitle(QStringLiteral("备份完成"));
    // The window is made with new and shown non-modally in RunBackupCommand; Qt deletes it when
    // closed, so nothing else holds it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText); // the folder's name is the user's own text
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setText(text);
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* open = buttons->addButton(QStringLiteral("打开文件夹"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    // The folder is captured by value, so the button still works after the constructor returns.
    connect(open, &QPushButton::clicked, this, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CBackupResultDialog::Text() const { return m_text->text(); }

void RunBackupCommand(QWidget* frame, CPhoneSession& session)
{
    std::string dir;
    if (!TheHost().ChooseFolder("选择保存备份的文件夹（备份放在其中一个新建的文件夹里）", dir)) return;
    // Held until the function returns, covering the whole backup task.
    CBusyState::Scope busy(session.Busy());
    const BackupResult result = RunBackupTask(session, dir);
    if (result.error != BackupError::None) {
        // Cancellation is shown as information, any other error as a warning.
        TheHost().MessageBox(BackupReportText(result),
                             result.error == BackupError::Cancelled ? BoxIcon::Information : BoxIcon::Warning,
                             BoxButtons::Ok);
        return;
    }
    // The result's folder and report are GBK text, converted for Qt.
    auto* dialog = new CBackupResultDialog(frame, FromGbk(result.folder), FromGbk(BackupReportText(result)));
    dialog->show();
}

void RunRestoreCommand(QWidget* frame, CCalyxaDoc* doc, CPhoneSession& session)
{
    std::string folder;
    if (!TheHost().ChooseFolder("选择要恢复的备份文件夹", folder)) return;
    RestoreParts parts;
    if (!AskRestoreParts(frame, parts)) return;
    CBusyState::Scope busy(session.Busy());
    CRestore restore(session, FileSystemPath(folder), parts, HostQuestions());
    RestorePlan plan;
    RestoreError error = RestoreError::None;
    // The lambda writes plan and error by reference into these locals; 0 is only the worker's
    // return value.
    session.Worker().Run([&] {
        error = restore.Plan(plan);
        return 0;
    });
    if (error == RestoreError::NotABackup) {
        ShowWarning("所选文件夹不是完整的备份：" + CorePath(restore.BadName()) + " 与备份清单不符。");
        return;
    }
    if (error != RestoreError::None) return; // the failure was shown
    const std::string question = "恢复将进行以下更改：\n\n" + RestorePlanText(parts, plan) + "\n确认开始恢复？";
    // Only a Yes answer starts the changes.
    if (TheHost().MessageBox(question, BoxIcon::Question, BoxButtons::YesNo) != IDYES) return;
    session.Worker().Run([&] {
        error = restore.ApplyRecords();
        return 0;
    });
    // Files are applied only when the record step succeeded, and this runs outside the worker.
    if (error == RestoreError::None) error = restore.ApplyFiles();
    // the pages read their stores again
    for (int module : {kModuleCard, kModuleSms})
        if (CPageModule* m = doc->Module(module)) m->ResetData();
    // Reached after a failed apply too, so the pages reread their stores in either case.
    TheHost().RefreshViews();
    // Only a fully successful restore is announced; a failure gets no message here.
    if (error == RestoreError::None)
        TheHost().MessageBox("恢复完成。", BoxIcon::Information, BoxButtons::Ok);
}
