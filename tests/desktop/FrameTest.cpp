// The main window end to end: start-up, the navigation bar, routing, the busy rule, the status line,
// the address bar, the file browser column and the close prompt.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>

#include "DesktopFixture.h"
#include "shell/SimpleProgressDlg.h"
#include "desktop/CalyxaView.h"
#include "desktop/ComboBoxEx.h"
#include "desktop/FrameSplitter.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "shell/CalyxaDoc.h"
#include "host/Traffic.h"

TEST_F(DesktopTest, StartsWithTheFramesetAndTheNavigationBar)
{
    CMainFrame& frame = Frame();
    ASSERT_TRUE(frame.isVisible());
    // The frameset: banner and content frame of our own pages.
    EXPECT_TRUE(frame.MainView()->url().scheme() == QLatin1String("res"));
    // Two frames are expected: a banner and the content frame. The other scripts in this file
    // reach the content frame as window.frames['view'].
    EXPECT_EQ(RunJs(frame.MainView(), QStringLiteral("window.frames.length")).toInt(), 2);
    EXPECT_FALSE(ViewTitle().isEmpty());
    // The seven entries of the navigation bar, in Chinese.
    WaitUntil([&] { return RunJs(frame.NavbarView(), QStringLiteral("document.querySelectorAll('a.entry').length")).toInt() == 7; });
    // The wait just above polls until all seven entries exist, so this list is read from the
    // finished bar. Joining the texts with commas makes their order part of the comparison.
    const QString entries =
        RunJs(frame.NavbarView(), QStringLiteral("Array.prototype.map.call(document.querySelectorAll('a.entry'),"
                                                 "function(a){return a.textContent;}).join(',')"))
            .toString();
    EXPECT_EQ(entries, QStringLiteral("手机信息,短消息,通讯录,图片,铃声,电子书,帮助"));
    // The status line starts on its ready text, the same text it shows whenever it is set to an
    // empty string.
    EXPECT_EQ(frame.MessageText(), QStringLiteral("就绪"));
    SaveScreenshot(&frame, QStringLiteral("main-window-start"));
    SaveScreenshotOf(&frame, frame.NavbarView(), QStringLiteral("navigation-bar"));
}

TEST_F(DesktopTest, EveryNavigationEntryRoutesToItsModule)
{
    struct Case {
        const char* key;
        int index;
        const char* title;
    };
    // Each case holds the navigation key, the module index the document must switch to, and the
    // title the content page must show.
    const Case cases[] = {{"sms", kModuleSms, "短消息"}, {"info", kModuleInfo, "手机信息"}, {"logo", kModuleLogo, "图片"},
                          {"ringtone", kModuleRingtone, "铃声"}, {"book", kModuleBook, "电子书"},
                          {"card", kModuleCard, "列表"}, {"help", kModuleHelp, "帮助"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // EXPECT rather than ASSERT keeps the loop going, so one broken entry does not hide the
        // others. SCOPED_TRACE names the key in any failure.
        EXPECT_TRUE(OpenPage(QString::fromLatin1(c.key), QString::fromUtf8(c.title)));
        EXPECT_EQ(App().Doc().CurrentIndex(), c.index);
        // The selected entry's id is "e" plus the key, for example "esms". The "||{}" keeps the
        // script from throwing while no entry is selected yet. It then yields undefined, which
        // never matches.
        EXPECT_TRUE(WaitUntil([&] {
            return RunJs(Frame().NavbarView(), QStringLiteral("(document.querySelector('a.entry.sel')||{}).id")).toString() ==
                   QStringLiteral("e") + QString::fromLatin1(c.key);
        }));
    }
    SaveScreenshot(&Frame(), QStringLiteral("navigation-help"));
}

TEST_F(DesktopTest, LinkClickedWhileBusyDoesNothing)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("info"), QStringLiteral("手机信息")));
    CRecordingPage& info = Page(kModuleInfo);
    const size_t before = info.links.size();

    {
        // The scope holds the busy flag for the whole block. Pause(500) gives both clicks time to
        // arrive while the flag is still set, so any click that got through would already be
        // recorded before the check below.
        CBusyState::Scope busy(Session().Busy());
        ClickViewLink(QStringLiteral("刷新"));
        ClickNavEntry(QStringLiteral("sms"));
        Pause(500);
    }
    EXPECT_EQ(info.links.size(), before);
    EXPECT_EQ(App().Doc().CurrentIndex(), kModuleInfo);

    // Once the operation has ended the same click goes through, with the page's form.
    ClickViewLink(QStringLiteral("刷新"));
    // With the flag cleared, the same click must add exactly one link, carrying the anchor's
    // "menu=0" parameters.
    ASSERT_TRUE(WaitUntil([&] { return info.links.size() == before + 1; }));
    EXPECT_EQ(info.links.back().params, "menu=0");
}

TEST_F(DesktopTest, PageTaskKeepsThePageAliveAndTheBusyFlagSet)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("book"), QStringLiteral("电子书")));
    CRecordingPage& book = Page(kModuleBook);
    bool busyDuring = false, done = false;
    // The page's answer may come after this test has ended: it lands in state the callback shares.
    struct Answer {
        std::atomic<bool> taskEnded{false};
        int value = 0;
        bool whileRunning = false;
    };
    auto answer = std::make_shared<Answer>();
    book.onLink = [&](const std::string&) {
        // Looked at from inside the loop that keeps the user interface alive while the task runs.
        QTimer::singleShot(150, [&] {
            busyDuring = Session().IsBusy();
            // If the page is not frozen, the answer to "1+1" arrives before the task sets
            // taskEnded, so whileRunning ends up true.
            Frame().MainView()->page()->runJavaScript(QStringLiteral("1+1"), [answer](const QVariant& v) {
                answer->value = v.toInt();
                answer->whileRunning = !answer->taskEnded;
            });
        });
        const int result = book.RunPageTask([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            answer->taskEnded = true;
            return 0;
        });
        done = true;
        return result;
    };
    const bool clicked = ClickViewLink(QStringLiteral("刷新"));
    // The short-circuit skips the wait when no link was found to click.
    const bool finished = clicked && WaitUntil([&] { return done; });
    // This is cleared before the assertions, because a failing ASSERT returns early and would
    // leave a handler holding references to this test's locals.
    book.onLink = nullptr; // a click that came late must not reach this test's variables
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(busyDuring);
    EXPECT_EQ(answer->value, 2);
    EXPECT_TRUE(answer->whileRunning); // the page was not frozen
    EXPECT_FALSE(Session().IsBusy());
}

TEST_F(DesktopTest, StatusLineIgnoresOwnLinksAndShowsWebLinks)
{
    CMainFrame& frame = Frame();
    frame.SetMessageText(QString());
    struct Case {
        const char* hovered;
        const char* shown;
    };
    // App links in any letter case, ie links, javascript URLs and any URL containing "res:" all
    // leave the status line empty, so it shows the ready text. Only the plain web link is shown.
    const Case cases[] = {
        {"app://help/menu=1", "就绪"},
        {"APP://info/", "就绪"},
        {"ie://www.orvelle.com", "就绪"},
        {"javascript:void(0)", "就绪"},
        {"http://example.com/res:thing", "就绪"},
        {"http://example.com/", "http://example.com/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hovered);
        // The line is reset before each case, so a link shown by the previous case cannot carry
        // over.
        frame.SetMessageText(QString());
        // Emitting the view's signal directly runs the frame's handler without any mouse movement.
        emit frame.MainView()->statusTextChanged(QString::fromUtf8(c.hovered));
        EXPECT_EQ(frame.MessageText(), QString::fromUtf8(c.shown));
    }
    // While busy the running operation owns the status line.
    frame.SetMessageText(QStringLiteral("正在读取..."));
    {
        // The hover arrives while the flag is set, so the progress text must survive it.
        CBusyState::Scope busy(Session().Busy());
        emit frame.MainView()->statusTextChanged(QStringLiteral("http://example.com/"));
    }
    EXPECT_EQ(frame.MessageText(), QStringLiteral("正在读取..."));
    frame.SetMessageText(QString());
}

TEST_F(DesktopTest, HoveringAnAppLinkWithTheMouseLeavesTheStatusLine)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    CMainFrame& frame = Frame();
    // This marker text must survive the hover. Any status update from the app link would replace
    // it.
    frame.SetMessageText(QStringLiteral("甲"));
    // The middle of the "留言版" command, in the view's coordinates.
    const QVariantList at =
        RunJs(frame.MainView(),
              QStringLiteral("(function(){var f=document.getElementsByName('view')[0];var d=window.frames['view'].document;"
                             "var a=d.getElementsByTagName('a');for(var k=0;k<a.length;k++)if(a[k].textContent=='留言版'){"
                             "var r=a[k].getBoundingClientRect(),o=f.getBoundingClientRect();"
                             "return [o.left+r.left+r.width/2,o.top+r.top+r.height/2];}return [];})()"))
            .toList();
    ASSERT_EQ(at.size(), 2);
    // Mouse events go to the view's focus proxy when it has one, since that widget receives the
    // input; otherwise they go to the view itself.
    QWidget* target = frame.MainView()->focusProxy() ? frame.MainView()->focusProxy() : frame.MainView();
    QTest::mouseMove(target, QPoint(at[0].toInt(), at[1].toInt()));
    // The pause gives the page time to report the hovered link before the status line is checked.
    Pause(400);
    EXPECT_EQ(frame.MessageText(), QStringLiteral("甲"));
    frame.SetMessageText(QString());
}

TEST_F(DesktopTest, AddressBarAddsSchemeKeepsRecentFirstWithoutDuplicates)
{
    CMainFrame& frame = Frame();
    auto enter = [&](const QString& text) {
        frame.AddressBar()->setEditText(text);
        frame.OpenAddress();
    };
    enter(QStringLiteral("  www.example.com  "));
    EXPECT_EQ(frame.AddressBar()->currentText(), QStringLiteral("http://www.example.com"));
    EXPECT_EQ(App().Host().GetProfileString("TypedURLs", "url1", ""), "http://www.example.com");
    // requestedUrl is checked rather than url, so the test needs the navigation to start, not to
    // finish loading.
    EXPECT_TRUE(WaitUntil([&] { return frame.MainView()->page()->requestedUrl().host() == QLatin1String("www.example.com"); }));

    enter(QStringLiteral("http://b.example"));
    // Duplicates are matched without regard to case. The upper-case entry replaces the earlier
    // lower-case one and moves to the front, leaving the list as [upper-case address, b.example,
    // empty] and two combo items.
    enter(QStringLiteral("HTTP://WWW.EXAMPLE.COM"));
    const auto& e = frame.TypedUrls().Entries();
    EXPECT_EQ(e[0], "HTTP://WWW.EXAMPLE.COM");
    EXPECT_EQ(e[1], "http://b.example");
    EXPECT_EQ(e[2], "");
    EXPECT_EQ(frame.AddressBar()->count(), 2);

    // The list keeps 25 entries. After 30 more, site29 is first and index 24 holds site29-24 =
    // site5; sites 0 to 4 and the two earlier addresses have been dropped.
    for (int i = 0; i < 30; ++i) enter(QStringLiteral("site%1.example").arg(i));
    EXPECT_EQ(frame.TypedUrls().Entries()[0], "http://site29.example");
    EXPECT_EQ(frame.TypedUrls().Entries()[24], "http://site5.example");
    EXPECT_EQ(frame.AddressBar()->count(), 25);
    // Profile keys count from 1, so url25 holds the entry at index 24.
    EXPECT_EQ(App().Host().GetProfileString("TypedURLs", "url25", ""), "http://site5.example");

    // An empty address does nothing; the frameset comes back for the other tests.
    enter(QStringLiteral("   "));
    EXPECT_EQ(frame.TypedUrls().Entries()[0], "http://site29.example");
    ShowFrameset();
}

TEST_F(DesktopTest, FileBrowserCommandSwapsTheMainViewAndBack)
{
    CMainFrame& frame = Frame();
    CFrameSplitter* splitter = frame.Splitter();
    const QList<int> start = splitter->sizes();
    // The columns are the navigation bar (0), the main view (1) and the file browser (2). Only the
    // first two show at start.
    EXPECT_EQ(splitter->VisibleColumnCount(), 2);
    EXPECT_TRUE(splitter->widget(2)->isHidden());

    frame.RunCommand(CMainFrame::kBrowsePhone);
    EXPECT_TRUE(frame.FileBrowserShown());
    EXPECT_TRUE(splitter->widget(1)->isHidden());
    EXPECT_FALSE(splitter->widget(2)->isHidden());
    EXPECT_FALSE(splitter->widget(0)->isHidden()); // the navigation bar never moves
    // Back is disabled while the file browser replaces the main view.
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kBack)->isEnabled());

    frame.RunCommand(CMainFrame::kBrowsePhone);
    EXPECT_FALSE(frame.FileBrowserShown());
    EXPECT_FALSE(splitter->widget(1)->isHidden());
    EXPECT_TRUE(splitter->widget(2)->isHidden());
    // The pause lets the splitter finish its layout before the navigation column's width is
    // compared with the starting width. On failure, all sizes are printed.
    Pause(50);
    EXPECT_EQ(splitter->sizes()[0], start[0]) << splitter->sizes()[0] << " " << splitter->sizes()[1] << " " << splitter->sizes()[2] << " start " << start[0] << " " << start[1] << " " << start[2];

    // A link of the navigation bar brings the main view back first.
    frame.RunCommand(CMainFrame::kBrowsePhone);
    // A navigation click while the browser is shown must switch back to the main view before the
    // link is handled.
    ClickNavEntry(QStringLiteral("help"));
    EXPECT_TRUE(WaitUntil([&] { return !frame.FileBrowserShown(); }));
}

TEST_F(DesktopTest, HideColumnMovesTheFocusAndShowColumnRestoresWidths)
{
    CFrameSplitter splitter;
    QWidget a, b, c;
    for (QWidget* w : {&a, &b, &c}) {
        w->setFocusPolicy(Qt::StrongFocus);
        splitter.addWidget(w);
    }
    splitter.resize(600, 200);
    // The three widths add up to the splitter's 600-pixel width, so they are read back unchanged
    // into before.
    splitter.setSizes({100, 200, 300});
    splitter.show();
    ASSERT_TRUE(WaitUntil([&] { return splitter.isVisible(); }));
    splitter.activateWindow();
    b.setFocus();
    Pause(50);
    const QList<int> before = splitter.sizes();

    // Column 1 holds the focus, so hiding it must hand the focus on to the next column, c.
    splitter.HideColumn(1);
    EXPECT_EQ(splitter.HiddenColumn(), 1);
    EXPECT_EQ(splitter.VisibleColumnCount(), 2);
    EXPECT_TRUE(c.hasFocus() || QApplication::focusWidget() == &c);
    splitter.ShowColumn();
    EXPECT_EQ(splitter.HiddenColumn(), -1);
    EXPECT_EQ(splitter.VisibleColumnCount(), 3);
    // Showing the column again restores the exact widths recorded before it was hidden.
    EXPECT_EQ(splitter.sizes(), before);

    splitter.LockSplitter();
    EXPECT_EQ(splitter.handleWidth(), 1);
}

TEST_F(DesktopTest, ClosingWhileBusyAsksFirst)
{
    CMainFrame& frame = Frame();
    Record().boxes.clear();
    // The queued IDNO declines the prompt, so the close must be refused.
    Record().boxAnswers = {IDNO};
    {
        CBusyState::Scope busy(Session().Busy());
        frame.close();
    }
    // Exactly one prompt is shown, and the window stays open without a forced close.
    ASSERT_EQ(Record().boxes.size(), 1u);
    EXPECT_EQ(Record().boxes[0], "程序正在工作，如果现在退出，可能会丢失数据，请确认是否强制退出?");
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.ForcedClose());
}

// The close check knows every running job of the session's worker, whichever kind started it: a
// page's task, and a progress dialog's task (the file browser's transfers set no busy flag).
TEST_F(DesktopTest, ClosingWhileAJobRunsAsksFirstWhicheverKind)
{
    CMainFrame& frame = Frame();
    const std::string question = "程序正在工作，如果现在退出，可能会丢失数据，请确认是否强制退出?";
    ASSERT_FALSE(Session().IsBusy());

    std::atomic<bool> release{false};
    // The job spins until release is set, keeping the worker busy without any busy flag, which was
    // checked just above.
    const CWorker::Ticket job = Session().Worker().Start([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    });
    // A null ticket would mean the job never started.
    ASSERT_NE(job, nullptr);
    Record().boxes.clear();
    Record().boxAnswers = {IDNO};
    frame.close();
    // The job is released and waited for before the second part, so its end cannot overlap the
    // dialog's task.
    release = true;
    Session().Worker().Wait(job);
    ASSERT_EQ(Record().boxes.size(), 1u);
    EXPECT_EQ(Record().boxes[0], question);
    EXPECT_TRUE(frame.isVisible());

    release = false;
    CSimpleProgressDlg dialog(Session().Worker());
    dialog.m_task = [&](CSimpleProgressDlg& d) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        d.Finish();
    };
    Record().boxes.clear();
    Record().boxAnswers = {IDNO};
    // This timer fires inside DoModal's loop while the dialog's task is still spinning. It closes
    // the frame first and then releases the task, so Finish ends the dialog.
    QTimer::singleShot(300, [&] {
        frame.close();
        release = true;
    });
    dialog.DoModal();
    ASSERT_EQ(Record().boxes.size(), 1u);
    EXPECT_EQ(Record().boxes[0], question);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.ForcedClose());
    // Once both jobs have ended, the worker reports no running work.
    EXPECT_FALSE(Session().IsWorking());
}

TEST_F(DesktopTest, CommandsFollowTheBusyFlag)
{
    CMainFrame& frame = Frame();
    {
        CBusyState::Scope busy(Session().Busy());
        // Command states are recalculated while the flag is set.
        frame.UpdateCommands();
        // These four commands are disabled while busy. Browsing the phone stays enabled, but
        // running it does nothing.
        for (int command : {CMainFrame::kConnect, CMainFrame::kNewMessage, CMainFrame::kAddNote, CMainFrame::kUpload})
            EXPECT_FALSE(frame.CommandAction(command)->isEnabled()) << command;
        EXPECT_TRUE(frame.CommandAction(CMainFrame::kBrowsePhone)->isEnabled());
        frame.RunCommand(CMainFrame::kBrowsePhone); // does nothing while busy
        EXPECT_FALSE(frame.FileBrowserShown());
    }
    // Leaving the scope does not refresh the actions by itself, so they are updated again.
    frame.UpdateCommands();
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kNewMessage)->isEnabled());
    EXPECT_TRUE(frame.ConnectionKindText().isEmpty()); // no connection attempted yet
}

TEST_F(DesktopTest, LinksAreSortedByScheme)
{
    using A = CHtmlView::LinkAction;
    struct Case {
        const char* url;
        A main, nav;
    };
    // The same URL can be sorted differently by the two views. In the main view, ie links go to
    // the browser and upload links go to Midi; in the navigation bar, ie links navigate and upload
    // links go to Upload. A .mid or .midi path in any case counts as MIDI even with a query
    // string; .mp3 does not.
    const Case cases[] = {
        {"app://sms/index=2", A::Dispatch, A::Dispatch},
        {"APP://info/", A::Dispatch, A::Dispatch},
        {"ie://www.orvelle.com/x", A::Browser, A::Navigate},
        {"file:///C:/tunes/ring.MID", A::Midi, A::Navigate},
        {"http://example.com/a/ring.midi?x=1", A::Midi, A::Navigate},
        {"http://example.com/ring.mp3", A::Navigate, A::Navigate},
        {"upload:C:/a.mid", A::Midi, A::Upload},
        {"nocolon", A::Navigate, A::Navigate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Frame().MainView()->Classify(QString::fromUtf8(c.url)), c.main);
        EXPECT_EQ(Frame().NavbarView()->Classify(QString::fromUtf8(c.url)), c.nav);
    }
    // Everything from a character of code 1 on is ignored.
    EXPECT_EQ(CHtmlView::CutAtCode1(QStringLiteral("app://info/\x01rest")), QStringLiteral("app://info/"));
    EXPECT_EQ(CHtmlView::SchemeOf(QStringLiteral("IE://x")), QStringLiteral("ie"));
}

TEST_F(DesktopTest, TrafficFlashesTheIconOfItsDirection)
{
    CMainFrame& frame = Frame();
    // Waiting for idle first makes sure the next icon change comes from this report.
    ASSERT_TRUE(WaitUntil([&] { return frame.TrafficIcon() == kTrafficIconIdle; }));
    CTrafficCounter& traffic = Session().Link().Traffic();
    // A report with true flashes the receiving icon and one with false the sending icon. Each
    // returns to idle, and the larger report gets the longer wait.
    traffic.Report(true, 600);
    EXPECT_TRUE(WaitUntil([&] { return frame.TrafficIcon() == kTrafficIconReceiving; }, 2000));
    EXPECT_TRUE(WaitUntil([&] { return frame.TrafficIcon() == kTrafficIconIdle; }, 2000));
    traffic.Report(false, 3000);
    EXPECT_TRUE(WaitUntil([&] { return frame.TrafficIcon() == kTrafficIconSending; }, 2000));
    EXPECT_TRUE(WaitUntil([&] { return frame.TrafficIcon() == kTrafficIconIdle; }, 3000));
}

TEST_F(DesktopTest, CopyLeavesOnlyPlainTextOnTheClipboard)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    // The content frame is focused so that the copy applies to its selection, which covers the
    // whole first h3 heading.
    RunJs(Frame().MainView(),
          QStringLiteral("(function(){var w=window.frames['view'];w.focus();var d=w.document;var h=d.querySelector('h3');"
                         "var r=d.createRange();r.selectNodeContents(h);var s=w.getSelection();s.removeAllRanges();s.addRange(r);})()"));
    // The clipboard is cleared so that old text cannot satisfy the wait.
    QApplication::clipboard()->clear();
    Frame().MainView()->Copy();
    // The clipboard fills asynchronously. The extra pause gives any later write a chance to arrive
    // before the formats are checked.
    ASSERT_TRUE(WaitUntil([] { return !QApplication::clipboard()->text().isEmpty(); }, 5000));
    Pause(200);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("连接手机"));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->hasHtml());
}

TEST_F(DesktopTest, ResizeAsksTheCurrentModuleAndLaysThePageOutAgain)
{
    ASSERT_TRUE(OpenPage(QStringLiteral("logo"), QStringLiteral("图片")));
    CRecordingPage& logo = Page(kModuleLogo);
    CMainFrame& frame = Frame();
    // The mark sits on the top document, so it disappears only if the whole frameset is loaded
    // again.
    RunJs(frame.MainView(), QStringLiteral("window.calyxaOld = 1"));
    logo.resizeAnswer = 1;
    const int before = logo.resizes;
    frame.resize(frame.width() + 40, frame.height());
    // Resizing the frame must reach the current module's resize handler.
    ASSERT_TRUE(WaitUntil([&] { return logo.resizes > before; }));
    // The answer 1 loads the whole frameset again (a new top document).
    EXPECT_TRUE(WaitUntil([&] { return RunJs(frame.MainView(), QStringLiteral("window.calyxaOld === undefined")).toBool(); }));
    logo.resizeAnswer = 0;
    // With the answer set to 0 and the flag set, a resize must not call the module at all.
    const int during = logo.resizes;
    {
        CBusyState::Scope busy(Session().Busy());
        frame.resize(frame.width() - 40, frame.height());
        Pause(200);
    }
    EXPECT_EQ(logo.resizes, during); // not while an operation runs
    // The test waits for the content title before it ends.
    ASSERT_TRUE(WaitUntil([] { return !ViewTitle().isEmpty(); }));
}

TEST_F(DesktopTest, NewWindowRequestsStayInTheMainView)
{
    ShowFrameset();
    CMainFrame& frame = Frame();
    // The target is the main view's URL with its last path segment replaced by "340".
    const QString target = frame.MainView()->url().toString().section(QLatin1Char('/'), 0, -2) + QStringLiteral("/340");
    // A request to open a new window must load the target into the main view instead.
    RunJs(frame.MainView(), QStringLiteral("window.frames['view'].open('%1', '_blank')").arg(target));
    EXPECT_TRUE(WaitUntil([&] { return frame.MainView()->url().toString() == target; }));
    ShowFrameset();
}
