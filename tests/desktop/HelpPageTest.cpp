// The help page: its values, and its three commands clicked in the page.
#include <QApplication>
#include <QTimer>
#include <QWebEngineView>

#include "DesktopFixture.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/PageDialog.h"
#include "shell/CalyxaDoc.h"

TEST_F(DesktopTest, HelpPageAnswersTitleCommandsAndBodyScript)
{
    CPageModule* help = App().Doc().Module(kModuleHelp);
    ASSERT_STREQ(help->GetKey(), "help");
    Variant v;
    help->GetValue(-10, 0, v);
    EXPECT_EQ(FromGbk(v.AsText()), QStringLiteral("帮助"));
    v.Clear();
    help->GetValue(-11, 0, v);
    EXPECT_EQ(FromGbk(v.AsText()), QStringLiteral("</a><a href='ie://www.orvelle.com'>主页\n留言版\n版本说明"));
    v.Clear();
    help->GetValue(-15, 0, v);
    EXPECT_EQ(v.AsInt(), 347);
    v.Clear();
    help->GetValue(-1, 0, v);
    EXPECT_EQ(v.type(), Variant::Type::Int);
    v.Clear();
    help->GetValue(3, 0, v);
    EXPECT_TRUE(v.IsEmpty());
    // Unknown menu numbers do nothing and keep the page.
    EXPECT_EQ(help->HandleLink("menu=0", ""), 0);
    EXPECT_EQ(help->HandleLink("menu=9", ""), 0);
    EXPECT_EQ(help->HandleLink("index=2", ""), 1);
}

TEST_F(DesktopTest, HelpHomePageOpensInTheSystemBrowser)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    SaveScreenshot(&Frame(), QStringLiteral("main-window-help"));
    Record().browser.clear();
    ClickViewLink(QStringLiteral("主页"));
    ASSERT_TRUE(WaitUntil([] { return !Record().browser.empty(); }));
    EXPECT_EQ(Record().browser[0], "http://www.orvelle.com");
    EXPECT_EQ(ViewTitle(), QStringLiteral("帮助")); // the view did not navigate
}

TEST_F(DesktopTest, HelpVersionNotesShowAsDialogAndKeepThePage)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    // A mark in the content page shows whether it was loaded again (set once the page has settled).
    ASSERT_TRUE(WaitUntil([] {
        RunJs(Frame().MainView(), QStringLiteral("window.frames['view'].calyxaMark = 1"));
        Pause(300);
        return RunJs(Frame().MainView(), QStringLiteral("window.frames['view'].calyxaMark")).toInt() == 1 &&
               ViewTitle() == QStringLiteral("帮助");
    }));

    // The dialog is modal: it is looked at and closed from inside its own loop.
    QString dialogTitle, dialogText;
    bool closed = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CPageDialog*>(w);
            if (!dialog || !dialog->isVisible() || !dialogTitle.isEmpty()) continue;
            dialog->View()->page()->runJavaScript(
                QStringLiteral("location.protocol=='res:'&&document.readyState=='complete'?document.title+'|'+document.body.innerText:''"),
                [&, dialog](const QVariant& v) {
                    const QString s = v.toString();
                    if (s.isEmpty() || !dialogTitle.isEmpty()) return;
                    dialogTitle = s.section(QLatin1Char('|'), 0, 0);
                    dialogText = s.section(QLatin1Char('|'), 1);
                    SaveScreenshot(dialog, QStringLiteral("version-notes"));
                    // The page's own button closes it.
                    dialog->View()->page()->runJavaScript(QStringLiteral("document.querySelector('button').click()"));
                });
        }
    });
    watcher.start(100);
    CPageModule* help = App().Doc().Module(kModuleHelp);
    QTimer::singleShot(0, [&] {
        ClickViewLink(QStringLiteral("版本说明"));
    });
    // The click is handled in a later turn of the loop; the dialog's loop runs inside it.
    ASSERT_TRUE(WaitUntil([&] { return !dialogTitle.isEmpty(); }, 20000));
    closed = WaitUntil([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CPageDialog*>(w) && w->isVisible()) return false;
        return true;
    });
    watcher.stop();
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialogTitle, QStringLiteral("Calyxa"));
    EXPECT_TRUE(dialogText.contains(QStringLiteral("T610")));
    EXPECT_TRUE(dialogText.contains(QStringLiteral("关闭")));
    EXPECT_EQ(RunJs(Frame().MainView(), QStringLiteral("window.frames['view'].calyxaMark")).toInt(), 1);
    (void)help;
}

TEST_F(DesktopTest, HelpGuestBookOpensInTheMainView)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    ClickViewLink(QStringLiteral("留言版"));
    EXPECT_TRUE(WaitUntil([] {
        return Frame().MainView()->page()->requestedUrl() == QUrl(QStringLiteral("http://www.orvelle.com/guestbook"));
    }));
    ShowFrameset();
}
