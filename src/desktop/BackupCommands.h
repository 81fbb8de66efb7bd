#pragma once
// The toolbar's 备份 and 恢复: the backup into a new dated folder under a folder the user chooses,
// its result shown in a window of its own, and the restore of a backup folder, each part chosen
// and what will change confirmed first.
#include <QDialog>

class CCalyxaDoc;
class CPhoneSession;
class QLabel;
class QWidget;

// The finished backup: its folder and what it holds, with a button that opens the folder.
class CBackupResultDialog : public QDialog {
public:
    CBackupResultDialog(QWidget* parent, const QString& folder, const QString& text);
    QString Text() const;

private:
    QLabel* m_text;
};

void RunBackupCommand(QWidget* frame, CPhoneSession& session);
void RunRestoreCommand(QWidget* frame, CCalyxaDoc* doc, CPhoneSession& session);
