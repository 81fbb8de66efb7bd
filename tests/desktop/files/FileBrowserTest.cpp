// The phone file browser in the running application against the virtual phone (calyxa --demo):
// command 521 shows the panes, a folder is opened, a file is downloaded through the list's context
// menu, a file is uploaded by a drop of a file URL and the list refreshes; the main view's page is
// printed to a PDF file. Screenshots of each step are saved.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "AppStart.h"
#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "Screenshot.h"
#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/FileBrowser.h"
#include "desktop/FileView.h"
#include "desktop/FolderView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/PagePrinter.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"

namespace {
void Screenshot(CMainFrame& frame, const char* name)
{
    Pause(200); // the panes painted
    SaveScreenshot(&frame, QLatin1String(name));
}

QStringList Names(CFileView* list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0);
    return names;
}

QTreeWidgetItem* Row(CFileView* list, const QString& name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
    return nullptr;
}

// Chooses the menu entry of that text as soon as a pop-up menu is open.
void ChooseMenuEntry(const QString& text)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                // As the user would: the entry made active, then Enter.
                menu->setActiveAction(a);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &enter);
                return;
            }
        menu->close();
    });
    timer->start(20);
}
} // namespace

TEST(FileBrowser, BrowseDownloadUploadByDropAndPrint)
{
    CCalyxaApp calyxa;
    std::vector<QString> boxes;
    ASSERT_TRUE(StartDemo(calyxa, boxes));
    QTemporaryDir work;
    const QString downloads = work.filePath(QStringLiteral("下载"));
    QDir().mkpath(downloads);
    calyxa.Host().folderHook = [&](const std::string&) { return ToGbk(downloads); };
    CMainFrame& frame = calyxa.Frame();
    frame.resize(900, 600);
    // The virtual phone's own files, beside the link the demo made.
    const QString link = FromGbk(TheHost().GetProfileString("Ports", "COM3", ""));
    const QString phoneFiles = QFileInfo(link).dir().filePath(QStringLiteral("phone/fs"));

    // Command 521: the tree and the list take the main view's place; the root is read when selected.
    frame.RunCommand(CMainFrame::kBrowsePhone);
    ASSERT_TRUE(frame.FileBrowserShown());
    CFolderView* tree = frame.FileBrowser()->Folders();
    CFileView* list = frame.FileBrowser()->Files();
    EXPECT_TRUE(tree->isVisible());
    EXPECT_FALSE(frame.MainView()->isVisible());
    tree->SelectItem(tree->RootItem());
    ASSERT_TRUE(WaitUntil([&] { return list->topLevelItemCount() == 4; }, 60000)) << Names(list).join(',').toStdString();
    EXPECT_EQ(Names(list), (QStringList{"Pictures", "Sounds", "Themes", "Videos"}));
    EXPECT_EQ(tree->RootItem()->childCount(), 4); // "telecom" is not shown
    Screenshot(frame, "files-root");

    // Open a folder from the list as a double-click does: the tree selects it and the list follows.
    list->clearSelection();
    Row(list, QStringLiteral("Pictures"))->setSelected(true);
    list->OpenSelection();
    ASSERT_TRUE(WaitUntil([&] { return Row(list, QStringLiteral("海滩.jpg")) != nullptr; }, 30000));
    EXPECT_EQ(FromGbk(tree->SelectedPath()), QStringLiteral("/Pictures"));
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(frame.MessageText(), QStringLiteral("3 个对象"));

    // Download through the list's context menu.
    list->clearSelection();
    Row(list, QStringLiteral("海滩.jpg"))->setSelected(true);
    ChooseMenuEntry(QStringLiteral("拷贝文件..."));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 20), list->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    const QString downloaded = downloads + QStringLiteral("/海滩.jpg");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(downloaded); }, 30000));
    QFile got(downloaded), original(phoneFiles + QStringLiteral("/Pictures/海滩.jpg"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), original.readAll());
    EXPECT_EQ(Row(list, QStringLiteral("海滩.jpg"))->text(2), QStringLiteral("JPEG 图像"));
    // The next 拷贝文件 starts where this one went.
    EXPECT_EQ(FromGbk(TheHost().GetProfileString("Folders", "copy", "")), downloads);
    const QString elsewhere = work.filePath(QStringLiteral("别处"));
    QDir().mkpath(elsewhere);
    calyxa.Host().folderHook = [&](const std::string&) { return ToGbk(elsewhere); };
    ChooseMenuEntry(QStringLiteral("拷贝文件..."));
    QApplication::sendEvent(list->viewport(), &menuEvent);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(elsewhere + QStringLiteral("/海滩.jpg")); }, 30000));
    EXPECT_EQ(FromGbk(calyxa.Host().dialogFolder), downloads);
    EXPECT_EQ(FromGbk(TheHost().GetProfileString("Folders", "copy", "")), elsewhere);
    Screenshot(frame, "files-pictures");

    // Upload by a drop of a file URL on the list's empty space: the file goes to /Pictures and the
    // list is read again.
    const QString upload = work.filePath(QStringLiteral("拖放.txt"));
    {
        QFile f(upload);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dropped from the desktop\n");
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(upload)});
    const QPoint empty(40, list->viewport()->height() - 5);
    QDragEnterEvent enter(empty, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(empty, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(empty), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(WaitUntil([&] { return Row(list, QStringLiteral("拖放.txt")) != nullptr; }, 30000));
    EXPECT_TRUE(QFile::exists(phoneFiles + QStringLiteral("/Pictures/拖放.txt")));
    EXPECT_EQ(list->topLevelItemCount(), 4);
    list->clearSelection();
    Row(list, QStringLiteral("拖放.txt"))->setSelected(true);
    Screenshot(frame, "files-after-drop");

    // Entries dragged out of the phone cannot be dropped back onto it.
    QMimeData own;
    own.setUrls({QUrl::fromLocalFile(upload)});
    own.setData(QStringLiteral("application/x-calyxa-phone-entries"), QByteArray());
    QDragEnterEvent ownEnter(empty, Qt::CopyAction, &own, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &ownEnter);
    EXPECT_FALSE(ownEnter.isAccepted());

    // Back to the page, and print it to a PDF file.
    frame.RunCommand(CMainFrame::kBrowsePhone);
    ASSERT_FALSE(frame.FileBrowserShown());
    Pause(1500); // the view lays its page out again once shown
    const QString pdf = QStringLiteral(CALYXA_SCREENSHOT_DIR "/printed-page.pdf");
    frame.Printer()->Printer().setOutputFormat(QPrinter::PdfFormat);
    frame.Printer()->Printer().setOutputFileName(pdf);
    int printed = -1;
    frame.Printer()->PrintPage(frame.MainView(), [&](bool ok) { printed = ok; });
    ASSERT_TRUE(WaitUntil([&] { return printed != -1; }, 60000));
    EXPECT_EQ(printed, 1);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    std::printf("pdftotext of the printed page:\n%s\n", qPrintable(text.left(400)));
    EXPECT_TRUE(text.contains(QStringLiteral("手机信息"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("厂商"))) << text.toStdString();
    Screenshot(frame, "files-printed-page");

    for (const QString& b : boxes) ADD_FAILURE() << "message box: " << b.toStdString();
    calyxa.ExitInstance();
}

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
