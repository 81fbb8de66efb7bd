// Outside text in the native widgets, and what a hostile web page in the main view can make the
// frame do: a tune menu without the user's click, an address bar that hides where the view went.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "DesktopFixture.h"
#include "OnePageServer.h"
#include "desktop/CalyxaView.h"
#include "desktop/ComboBoxEx.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/ProgressWindowQt.h"
#include "desktop/QtHost.h"
#include "shell/CalyxaDoc.h"

namespace {
// A phone file name that, as rich text, would load a local picture into the label.
const QString kHostileName = QStringLiteral("zz<img src=\"/no/such/picture.png\"><b>bold</b>.txt");

bool ShowWebPage(const OnePageServer& page, const QString& title)
{
    CHtmlView* view = DesktopTest::Frame().MainView();
    view->load(QUrl(page.Url()));
    return WaitUntil([&] { return view->url().scheme() == QLatin1String("http") && view->title() == title; });
}

// The point of an element of the main view's page, for a real click.
QPoint ElementPoint(const QString& id)
{
    const QVariantList at = RunJs(DesktopTest::Frame().MainView(),
                                  QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                                 "return [r.left+3,r.top+3];})()").arg(id)).toList();
    return at.size() == 2 ? QPoint(at[0].toInt(), at[1].toInt()) : QPoint();
}
} // namespace

TEST_F(DesktopTest, ProgressAndDeleteDialogsShowNamesAsPlainText)
{
    for (bool simple : {false, true}) { // the transfer dialog, the delete dialog
        CProgressWindowQt window(simple, &Frame());
        for (int line = 0; line < (simple ? 3 : 5); ++line) window.SetLine(line, ToGbk(kHostileName), line == 1);
        QApplication::processEvents();
        const QList<QLabel*> labels = window.findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        for (QLabel* label : labels) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << simple;
            EXPECT_TRUE(label->text().contains(QLatin1String("<b>")) || label->text().contains(QChar(0x2026)))
                << label->text().toStdString();
        }
    }
}

TEST_F(DesktopTest, StatusLineShowsTuneNamesAndLinksAsPlainText)
{
    TheHost().SetStatusText(ToGbk(QStringLiteral("保存铃声") + kHostileName + QStringLiteral("...")));
    QApplication::processEvents();
    const QList<QLabel*> panes = Frame().statusBar()->findChildren<QLabel*>();
    ASSERT_GE(panes.size(), 4);
    bool shown = false;
    for (QLabel* pane : panes) {
        EXPECT_EQ(pane->textFormat(), Qt::PlainText) << pane->text().toStdString();
        shown |= pane->text().contains(kHostileName);
    }
    EXPECT_TRUE(shown);
    TheHost().SetStatusText(std::string());
}

TEST_F(DesktopTest, MessageBoxesShowTheirTextAsPlainText)
{
    auto hook = std::move(App().Host().boxHook);
    App().Host().boxHook = nullptr; // the real box
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QTimer::singleShot(300, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    // Its first line is the text the box leads with; a crafted name may well be the first line.
    TheHost().MessageBox(ToGbk(kHostileName + QStringLiteral("\r\n已经存在")), BoxIcon::Warning, BoxButtons::Ok);
    App().Host().boxHook = std::move(hook);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(text.startsWith(kHostileName)) << text.toStdString();
}

TEST_F(DesktopTest, ATuneMenuOpensOnlyOnTheUsersClick)
{
    ShowFrameset();
    std::vector<std::string>& tunes = Page(kModuleRingtone).tunes;
    tunes.clear();
    // Script navigations to tunes, and a script's click() on a tune link, again and again.
    const OnePageServer scripted(QByteArray(
        "<html><head><title>scripted</title></head><body><a id=t href='/clicked.mid'>t</a><script>"
        "setTimeout(function(){location.href='/once.mid';},20);"
        "setInterval(function(){try{location.href='/loop.mid?'+Date.now();}catch(e){}"
        "try{document.getElementById('t').click();}catch(e){}},60);"
        "</script></body></html>"));
    ASSERT_TRUE(ShowWebPage(scripted, QStringLiteral("scripted")));
    Pause(1000);
    EXPECT_EQ(tunes, std::vector<std::string>{});
    // Its navigations stopped first: one that starts while the next page loads cancels that load.
    RunJs(Frame().MainView(), QStringLiteral("for(var i=1;i<100000;i++){clearTimeout(i);clearInterval(i);}true"));
    Pause(100);

    const OnePageServer catalogue(QByteArray(
        "<html><head><title>tunes</title></head><body style='margin:20px'>"
        "<a id=t href='/ring%20one.mid' style='font-size:30px'>ring one</a></body></html>"));
    ASSERT_TRUE(ShowWebPage(catalogue, QStringLiteral("tunes")));
    CHtmlView* view = Frame().MainView();
    ASSERT_TRUE(WaitPainted(view));
    const QPoint at = ElementPoint(QStringLiteral("t"));
    ASSERT_FALSE(at.isNull());
    ASSERT_NE(view->focusProxy(), nullptr);
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(WaitUntil([&] { return !tunes.empty(); }, 5000));
    Pause(300);
    ASSERT_EQ(tunes.size(), 1u);
    EXPECT_NE(tunes[0].find("ring one.mid"), std::string::npos) << tunes[0];
    EXPECT_EQ(view->title(), QStringLiteral("tunes")); // played, not loaded
    ShowFrameset();
}

TEST_F(DesktopTest, TheAddressBarShowsWhereAWebPageSentTheView)
{
    ShowFrameset();
    EXPECT_EQ(Frame().AddressBar()->currentText(), QString());
    const OnePageServer web(QByteArray(
        "<html><head><title>moving</title></head><body><script>"
        "if(location.pathname=='/')setTimeout(function(){location.href='/fake-login?x=1';},50);"
        "else document.title='login';</script></body></html>"));
    CHtmlView* view = Frame().MainView();
    view->load(QUrl(web.Url()));
    ASSERT_TRUE(WaitUntil([&] { return view->title() == QStringLiteral("login"); }));
    EXPECT_EQ(Frame().AddressBar()->currentText(), web.Url() + QStringLiteral("fake-login?x=1"));
    ShowFrameset();
    EXPECT_EQ(Frame().AddressBar()->currentText(), QString()); // our own pages show none
}
