// What a newcomer meets first: the views' context menu copies plain text, the address bar completes
// typed addresses, file dialogs start where the user last chose, the file list names types in Chinese.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DesktopFixture.h"
#include "desktop/CalyxaView.h"
#include "desktop/ComboBoxEx.h"
#include "desktop/FileTypeName.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"
#include "shell/RememberedFolder.h"

namespace {
// Chooses the menu entry of the next pop-up menu as the user would: made active, then Enter.
QString g_menuSeen;
// Polls every 20 ms until a pop-up menu is active, because the menu opens only later in the event
// loop. It appends every entry's text to g_menuSeen so a failed wait can print what the menu
// offered. It then makes the wanted entry active and sends Return, so the menu's own key handling
// runs the choice.
void ChooseNextMenuEntry(const QString& text)
{
    // The timer lives on the heap because it must outlive this function. Once a menu is found it
    // stops itself and schedules its own deletion.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        timer->stop();
        timer->deleteLater();
        for (QAction* a : menu->actions()) g_menuSeen += a->text();
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                menu->setActiveAction(a);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(menu, &enter);
                return;
            }
        // No entry matched, so the menu is closed rather than left open. The caller's clipboard
        // wait then fails and prints g_menuSeen.
        menu->close();
    });
    timer->start(20);
}

// The directory the next modal file dialog shows, which is then cancelled.
QString DirectoryOfNextFileDialog(const std::function<void()>& open)
{
    // Captured by reference: the timer fires inside open()'s modal dialog loop, so it writes shown
    // before this function returns.
    QString shown;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->stop();
        timer->deleteLater();
        shown = dialog->directory().absolutePath();
        // Cancelling ends the modal loop, so open() returns with nothing chosen.
        dialog->reject();
    });
    // Started before open() because open() blocks in the dialog's event loop, and only that loop
    // can run the timer.
    timer->start(20);
    open();
    return shown;
}
} // namespace

// Selects the help page's first h3 in the 'view' frame, then right-clicks it through the real
// widget. The click point adds the frame's offset to the heading's rectangle: 4 px in from its
// left edge, at half its height.
TEST_F(DesktopTest, ContextMenuCopyLeavesOnlyPlainText)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    CCalyxaView* view = Frame().MainView();
    RunJs(view, QStringLiteral("(function(){var w=window.frames['view'];w.focus();var d=w.document;var h=d.querySelector('h3');"
                               "var r=d.createRange();r.selectNodeContents(h);var s=w.getSelection();s.removeAllRanges();s.addRange(r);})()"));
    // A right-click of the user on the selected heading: the engine asks for the menu.
    const QVariantList at =
        RunJs(view, QStringLiteral("(function(){var w=window.frames['view'],f=w.frameElement.getBoundingClientRect(),"
                                   "r=w.document.querySelector('h3').getBoundingClientRect();"
                                   "return [f.left+r.left+4,f.top+r.top+r.height/2];})()")).toList();
    ASSERT_EQ(at.size(), 2);
    ASSERT_NE(view->focusProxy(), nullptr);
    // Cleared first, so the wait below succeeds only on text put there by the menu's copy.
    QApplication::clipboard()->clear();
    // Armed before the click, because the menu pops up only after mouseClick returns.
    ChooseNextMenuEntry(QStringLiteral("拷贝(&C)"));
    QTest::mouseClick(view->focusProxy(), Qt::RightButton, Qt::NoModifier, QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(WaitUntil([] { return !QApplication::clipboard()->text().isEmpty(); }, 5000)) << g_menuSeen.toStdString();
    // Lets any later clipboard write land, so the exact-text and no-HTML checks see the final
    // content.
    Pause(200);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("连接手机"));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasHtml());
}

TEST(AddressBar, CompletesLikeABrowser)
{
    struct Case {
        const char* item;
        const char* typed;
        bool completes;
    } cases[] = {
        {"http://www.example.com/a", "exa", true},   {"http://www.example.com/a", "www.ex", true},
        {"http://www.example.com/a", "HTTP://W", true}, {"http://www.example.com/a", "ample", false},
        {"https://example.org/", "example.o", true}, {"http://example.org/", "", false},
        {"http://example.org/", "http://www.e", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboBoxEx::Completes(QString::fromUtf8(c.item), QString::fromUtf8(c.typed)), c.completes)
            << c.item << " / " << c.typed;
}

TEST_F(DesktopTest, AddressBarOffersTheTypedAddressesThatComplete)
{
    ComboBoxEx box;
    for (const char* a : {"http://www.example.com/a", "http://example.org/", "http://www.orvelle.com/t610/"})
        box.InsertItem(box.count(), QString::fromUtf8(a), QIcon());
    // With no current item the line edit starts empty, so the typed keys form the whole text.
    box.setCurrentIndex(-1);
    box.resize(400, box.sizeHint().height());
    box.show();
    // The box must be shown, active and exposed so the key clicks reach its line edit and the
    // completer can show its pop-up.
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy entered(&box, &ComboBoxEx::addressEntered);
    QCompleter* completer = box.completer();
    ASSERT_NE(completer, nullptr);

    QTest::keyClicks(box.lineEdit(), QStringLiteral("exa"));
    ASSERT_TRUE(WaitUntil([&] { return completer->popup()->isVisible(); }, 3000));
    // "exa" matches example.com and example.org but not orvelle, so there are 2 rows.
    EXPECT_EQ(completer->completionModel()->rowCount(), 2);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("exa")); // the typed text stays until a choice
    QTest::keyClicks(box.lineEdit(), QStringLiteral("mple.o"));
    EXPECT_EQ(completer->completionModel()->rowCount(), 1);
    QTest::keyClicks(box.lineEdit(), QStringLiteral("x"));
    EXPECT_FALSE(completer->popup()->isVisible()); // nothing completes "example.ox"

    // Enter on a suggestion takes it and opens it once.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("www.o"));
    ASSERT_TRUE(WaitUntil([&] { return completer->popup()->isVisible(); }, 3000));
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    Pause(100);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("http://www.orvelle.com/t610/"));
    // Exactly one addressEntered for the Enter press: taking the suggestion must not open the
    // address a second time.
    EXPECT_EQ(entered.count(), 1);

    // A click on a suggestion does the same.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("example.c"));
    ASSERT_TRUE(WaitUntil([&] { return completer->popup()->isVisible(); }, 3000));
    QAbstractItemView* popup = completer->popup();
    // Clicks the centre of the first row; for "example.c" that is the only match.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
    Pause(100);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("http://www.example.com/a"));
    EXPECT_EQ(entered.count(), 2);
}

// The hooks are saved and cleared so the real dialogs open, then restored at the end.
TEST_F(DesktopTest, FolderChoicesStartWhereTheUserLastChose)
{
    QtHost& host = App().Host();
    const auto folderHook = host.folderHook;
    const auto openFileHook = host.openFileHook;
    host.folderHook = nullptr;
    host.openFileHook = nullptr;
    QTemporaryDir copies, uploads;
    // Each purpose keeps its own folder in the profile.
    RememberFolder(Settings::Folder::Copy, ToGbk(copies.path()) + "/");
    RememberFolderOf(Settings::Folder::Upload, ToGbk(uploads.path()) + "/a.jpg");
    EXPECT_EQ(FromGbk(host.GetProfileString("Folders", "copy", "")), copies.path());
    EXPECT_EQ(FromGbk(Settings::RememberedFolder(Settings::Folder::Upload)), uploads.path());
    // A purpose never chosen reads back as an empty string.
    EXPECT_EQ(Settings::RememberedFolder(Settings::Folder::Book), "");
    // The real dialogs open there.
    EXPECT_EQ(DirectoryOfNextFileDialog([&] {
                  std::string folder = Settings::RememberedFolder(Settings::Folder::Copy);
                  // The dialog is cancelled, so ChooseFolder reports no choice.
                  EXPECT_FALSE(host.ChooseFolder(ToGbk(QStringLiteral("拷贝文件到: ")), folder));
              }),
              copies.path());
    EXPECT_EQ(DirectoryOfNextFileDialog([&] {
                  EXPECT_TRUE(host.OpenFileDialog(ToGbk(QStringLiteral("上传文件...")), {}, true, Settings::RememberedFolder(Settings::Folder::Upload)).empty());
              }),
              uploads.path());
    host.folderHook = folderHook;
    host.openFileHook = openFileHook;
}

// Known extensions map to Chinese names whatever their case, for example "tune.MID" maps to MIDI
// 音频. An unknown extension is upper-cased before " 文件", so "x.qqq" gives QQQ 文件. A name with no
// extension gives just 文件.
TEST(FileList, TypeNamesAreChinese)
{
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {
        {"海滩.jpg", "JPEG 图像"},   {"tune.MID", "MIDI 音频"},  {"a.emy", "eMelody 铃声"},
        {"look.thm", "主题"},        {"x.qqq", "QQQ 文件"},      {"0001", "文件"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChineseFileTypeName(QString::fromUtf8(c.name)), QString::fromUtf8(c.type)) << c.name;
}
