// The toolbar's 备份 in the running application against the virtual phone (calyxa --demo): the
// backup of the default seed holds the same files as calyxa-cli's, with the same sums for the
// phone's files; a cancelled backup leaves no folder; the result window is saved as a screenshot.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppStart.h"
#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "Screenshot.h"
#include "desktop/BackupCommands.h"
#include "desktop/CalyxaApp.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"

namespace {
// The one backup folder made under dir.
QString OnlyBackup(const QString& dir)
{
    const QStringList made = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return made.size() == 1 ? dir + "/" + made.front() : QString();
}

// MANIFEST.sha256 as name -> sum.
QMap<QString, QString> Manifest(const QString& folder)
{
    QMap<QString, QString> sums;
    QFile f(folder + "/MANIFEST.sha256");
    if (!f.open(QIODevice::ReadOnly)) return sums;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.size() > 66) sums.insert(QString::fromUtf8(line.mid(66)), QString::fromLatin1(line.left(64)));
    return sums;
}

QStringList FilesUnder(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// Presses Cancel on the progress window as soon as it is up.
void CancelProgressWhenShown()
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        dialog->reject(); // the window's Escape: the task is told to stop
    });
    timer->start(10);
}
} // namespace

TEST(Backup, SameAsTheCommandLineCancelledLeavesNothing)
{
    CCalyxaApp calyxa;
    std::vector<QString> boxes;
    ASSERT_TRUE(StartDemo(calyxa, boxes));
    QTemporaryDir work;
    CMainFrame& frame = calyxa.Frame();
    frame.resize(900, 600);
    QString chosen = work.filePath(QStringLiteral("程序备份"));
    calyxa.Host().folderHook = [&](const std::string&) { return ToGbk(chosen); };

    // The toolbar's command: a progress task, then the window with the folder and its counts.
    ASSERT_TRUE(frame.CommandAction(CMainFrame::kBackup));
    frame.RunCommand(CMainFrame::kBackup);
    auto* result = frame.findChild<CBackupResultDialog*>(QStringLiteral("backupResult"));
    ASSERT_NE(result, nullptr) << (boxes.empty() ? std::string() : boxes.back().toStdString());
    const QString program = OnlyBackup(chosen);
    ASSERT_FALSE(program.isEmpty());
    EXPECT_TRUE(QFileInfo(program).fileName().startsWith(QStringLiteral("calyxa-backup-")));
    const QString text = result->Text();
    EXPECT_TRUE(text.contains(program)) << text.toStdString();
    for (const char* count : {"联系人：32 个", "短消息：11 条", "文件：8 个", "日程：5 个", "任务：1 个"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(count))) << count << "\n" << text.toStdString();
    Pause(300);
    const QString shot = SaveScreenshot(result, QStringLiteral("backup-result"));
    SaveScreenshot(&frame, QStringLiteral("backup-toolbar"));
    std::printf("backup result window: %s\n", qPrintable(shot));
    delete result; // as its 关闭 does, at once

    // The command line's backup of the same phone (the program lets go of the line first).
    const QString link = FromGbk(TheHost().GetProfileString("Ports", "COM3", ""));
    calyxa.Session().Disconnect();
    const QString cliDir = work.filePath(QStringLiteral("cli"));
    QProcess cli;
    cli.start(QStringLiteral(CALYXA_CLI_PATH),
              {"--profile", work.filePath("cli.conf"), "--documents", work.filePath("docs"), "--port", link, "backup", cliDir});
    ASSERT_TRUE(cli.waitForFinished(240000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QString line = OnlyBackup(cliDir);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_EQ(FilesUnder(program), FilesUnder(line));
    const QMap<QString, QString> ours = Manifest(program), theirs = Manifest(line);
    int phoneFiles = 0;
    for (auto it = ours.begin(); it != ours.end(); ++it)
        if (it.key().startsWith(QStringLiteral("files/"))) {
            ++phoneFiles;
            EXPECT_EQ(it.value(), theirs.value(it.key())) << it.key().toStdString();
        }
    EXPECT_EQ(phoneFiles, 8);

    // Cancelled: no folder under its final name, and no half folder either.
    chosen = work.filePath(QStringLiteral("取消的备份"));
    boxes.clear();
    CancelProgressWhenShown();
    frame.RunCommand(CMainFrame::kBackup);
    EXPECT_EQ(frame.findChild<CBackupResultDialog*>(QStringLiteral("backupResult")), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("备份已取消"))) << boxes[0].toStdString();
    EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    calyxa.ExitInstance();
}

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
