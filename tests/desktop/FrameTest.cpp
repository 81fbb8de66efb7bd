// The main window end to end: start-up, the navigation bar, routing, the busy rule, the status line,
// the address bar, the file browser column and the close prompt.
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QWebEnginePage>

#include "DesktopFixture.h"
#include "desktop/CalyxaView.h"
#include "desktop/ComboBoxEx.h"
#include "desktop/FrameSplitter.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "shell/CalyxaDoc.h"

TEST_F(DesktopTest, StartsWithTheFramesetAndTheNavigationBar)
{
    CMainFrame& frame = Frame();
    ASSERT_TRUE(frame.isVisible());
    // The frameset: banner and content frame of our own pages.
    EXPECT_TRUE(frame.MainView()->url().scheme() == QLatin1String("res"));
    EXPECT_EQ(RunJs(frame.MainView(), QStringLiteral("window.frames.length")).toInt(), 2);
    EXPECT_FALSE(ViewTitle().isEmpty());
    // The seven entries of the navigation bar, in Chinese.
    WaitUntil([&] { return RunJs(frame.NavbarView(), QStringLiteral("document.querySelectorAll('a.entry').length")).toInt() == 7; });
    const QString entries =
        RunJs(frame.NavbarView(), QStringLiteral("Array.prototype.map.call(document.querySelectorAll('a.entry'),"
                                                 "function(a){return a.textContent;}).join(',')"))
            .toString();
    EXPECT_EQ(entries, QStringLiteral("手机信息,短消息,通讯录,图片,铃声,电子书,帮助"));
    EXPECT_EQ(frame.MessageText(), QStringLiteral("就绪"));
}

TEST_F(DesktopTest, EveryNavigationEntryRoutesToItsModule)
{
    struct Case {
        const char* key;
        int index;
        const char* title;
    };
    const Case cases[] = {{"sms", kModuleSms, "短消息"}, {"info", kModuleInfo, "手机信息"}, {"logo", kModuleLogo, "图片"},
                          {"ringtone", kModuleRingtone, "铃声"}, {"book", kModuleBook, "电子书"},
                          {"card", kModuleCard, "列表"}, {"help", kModuleHelp, "帮助"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ClickNavEntry(QString::fromLatin1(c.key));
        EXPECT_TRUE(WaitUntil([&] { return App().Doc().CurrentIndex() == c.index; }));
        EXPECT_TRUE(WaitForViewTitle(QString::fromUtf8(c.title)));
    }
    SaveScreenshot(&Frame(), QStringLiteral("navigation-help"));
}
