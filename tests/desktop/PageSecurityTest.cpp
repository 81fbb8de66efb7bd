// What a web page shown in the main view can reach: no app:// link, window or program, whatever the
// view is doing meanwhile; no res: or qrc: resource; and the rule the res: handler applies.
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "DesktopFixture.h"
#include "OnePageServer.h"
#include "desktop/CalyxaView.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/PageBridge.h"
#include "desktop/PageRequestGuard.h"
#include "desktop/QtHost.h"
#include "shell/CalyxaDoc.h"

namespace {

// Our own pages' folder (res://<host>/<path>), as a web page would guess it.
QString OwnFolder()
{
    return DesktopTest::Frame().NavbarView()->url().toString().section(QLatin1Char('/'), 0, -2);
}

// Loads a web page into the main view and waits until its script has set the title.
bool ShowWebPage(const OnePageServer& page, const QString& title)
{
    CHtmlView* view = DesktopTest::Frame().MainView();
    view->load(QUrl(page.Url()));
    return WaitUntil([&] { return view->url().scheme() == QLatin1String("http") && view->title() == title; });
}

// A desktop URL opener on the PATH that writes every address it is given into a file.
class StandInOpener {
public:
    StandInOpener()
    {
        m_log = m_dir.filePath(QStringLiteral("launches"));
        const QString script = m_dir.filePath(QStringLiteral("xdg-open"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(m_log).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_path);
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        m_hook = std::move(DesktopTest::App().Host().browserHook);
        DesktopTest::App().Host().browserHook = nullptr; // the real opening, through the desktop
    }
    ~StandInOpener()
    {
        qputenv("PATH", m_path);
        DesktopTest::App().Host().browserHook = std::move(m_hook);
    }
    QStringList Launches() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QString m_log;
    QByteArray m_path;
    std::function<void(const std::string&)> m_hook;
};

// Every link a recording module received whose parameters carry the marker.
std::vector<std::string> LinksWith(const std::string& marker)
{
    std::vector<std::string> found;
    for (int i = 0; i < kModuleCount; ++i) {
        if (i == kModuleHelp || i == kModuleCard) continue;
        for (const auto& link : DesktopTest::Page(i).links)
            if (link.params.find(marker) != std::string::npos) found.push_back(DesktopTest::Page(i).GetKey() + (":" + link.params));
    }
    for (const FormData& form : DesktopTest::ListPage().forms)
        if (form.find(marker) != std::string::npos) found.push_back("card:" + form);
    return found;
}
} // namespace

TEST(PageRequestGuard, QrcNeverResOnlyForOurPagesAndTheApplication)
{
    struct Case {
        const char* url;
        const char* initiator;
        bool allowed;
    };
    const Case cases[] = {
        {"qrc:/pages/342.js", "", false},
        {"qrc:/pages/342.js", "res://app", false},
        {"QRC:/pages/313.svg", "http://127.0.0.1:8000", false},
        {"res://app/342", "", true},       // the application's own load
        {"res://app/342", "res://app", true},
        {"res://app/342", "http://127.0.0.1:8000", false},
        {"res://app/q?v=main&g=-3&i=0", "https://example.com", false},
        {"res://app/342", "null", false},  // an opaque origin: a sandboxed or data: document
        {"http://example.com/x.png", "http://127.0.0.1:8000", true},
        {"http://example.com/x.png", "res://app", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " from " + c.initiator);
        EXPECT_EQ(CPageRequestGuard::Allows(QUrl(QString::fromUtf8(c.url)), QUrl(QString::fromUtf8(c.initiator))), c.allowed);
    }
}

TEST(PageBridgeJson, TextStaysTextMarkupIsMarked)
{
    EXPECT_EQ(CPageBridge::VariantToJson(Variant::FromText("<b>")).toString(), QStringLiteral("<b>"));
    const QJsonValue markup = CPageBridge::VariantToJson(Variant::FromMarkup("<b>x</b>"));
    ASSERT_TRUE(markup.isObject());
    EXPECT_EQ(markup.toObject().value(QStringLiteral("h")).toString(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(CPageBridge::ScriptArgToJson(ScriptArg::Text("<i>")).toString(), QStringLiteral("<i>"));
    EXPECT_EQ(CPageBridge::ScriptArgToJson(ScriptArg::Markup("<i>")).toObject().value(QStringLiteral("h")).toString(),
              QStringLiteral("<i>"));
    EXPECT_EQ(CPageBridge::ScriptArgToJson(ScriptArg::Int(7)).toInt(), 7);
}

// The page's own rendering: text through html() is text, marked markup goes in as it is.
TEST_F(DesktopTest, PageScriptEscapesTextAndKeepsMarkedMarkup)
{
    ShowFrameset();
    auto js = [](const QString& body) {
        return RunJs(Frame().MainView(), QStringLiteral("(function(){var w=window.frames['view'];%1})()").arg(body)).toString();
    };
    EXPECT_EQ(js(QStringLiteral("return w.html('<img src=x onerror=\"P=1\">\\'&\\n');")),
              QStringLiteral("&lt;img src=x onerror=&quot;P=1&quot;&gt;&#39;&amp;<br>"));
    EXPECT_EQ(js(QStringLiteral("return w.html({h:'<b>x</b>'});")), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(js(QStringLiteral("return w.html(null) + w.html(5);")), QStringLiteral("5"));
    EXPECT_EQ(js(QStringLiteral("return w.qS({h:'a'}) + w.qS('b');")), QStringLiteral("ab"));
}

TEST_F(DesktopTest, WebPageFiringLinksWhileTheUserSwitchesPagesDispatchesNothing)
{
    ShowFrameset();
    const QString link = OwnFolder() + QStringLiteral("/link?v=main&u=app%3A%2F%2Finfo%2Fmenu%3D66&f=");
    // Every few milliseconds: windows and navigations to app://, ie:// and upload:, clicks on such
    // links, a form posted to one, and the bridge's own link request.
    const OnePageServer web(QStringLiteral(
        "<html><head><title>firing</title></head><body>"
        "<a id=a href='app://sms/menu=66'>a</a><a id=b href='upload:menu=66'>b</a>"
        "<form id=f method=post action='app://logo/menu=66'><input name=x value=66></form><script>"
        "var keys=['info','sms','logo','ringtone','book','card'],n=0;"
        "function fire(){var k=keys[n++%keys.length];"
        "try{window.open('app://'+k+'/menu=66');}catch(e){}"
        "try{window.open('ie://evil.example/menu=66');}catch(e){}"
        "try{location.href='app://'+k+'/menu=66';}catch(e){}"
        "try{document.getElementById('a').click();document.getElementById('b').click();}catch(e){}"
        "if(n%5==0)try{document.getElementById('f').submit();}catch(e){}"
        "try{var x=new XMLHttpRequest();x.open('GET','%1',true);x.send();}catch(e){}}"
        "setInterval(fire,3);fire();"
        "</script></body></html>").arg(link).toUtf8());
    StandInOpener opener;
    const size_t opened = Record().browser.size();

    const struct { const char* key; const char* title; } switches[] = {
        {"info", "手机信息"}, {"sms", "短消息"}, {"logo", "图片"}, {"ringtone", "铃声"}, {"book", "电子书"}, {"card", "列表"},
    };
    size_t entered = 0;
    for (int round = 0; round < 2; ++round) {
        for (const auto& s : switches) {
            ASSERT_TRUE(ShowWebPage(web, QStringLiteral("firing")));
            Pause(150); // the page fires a few dozen times first
            ClickNavEntry(QString::fromUtf8(s.key));
            ASSERT_TRUE(WaitForViewTitle(QString::fromUtf8(s.title)))
                << s.key << " shows " << Frame().MainView()->url().toString().toStdString() << " titled "
                << Frame().MainView()->title().toStdString() << ", " << Page(kModuleInfo).links.size() << " info links";
            ++entered;
        }
    }
    Pause(300);
    EXPECT_EQ(entered, std::size(switches) * 2);
    EXPECT_EQ(LinksWith("66"), std::vector<std::string>{});
    EXPECT_EQ(Record().browser.size(), opened);
    EXPECT_EQ(opener.Launches(), QStringList{});
    // The user's own clicks went through all the while.
    EXPECT_GE(Page(kModuleInfo).links.size(), 2u);
    ShowFrameset();
}

TEST_F(DesktopTest, NoProgramIsStartedByAWebPageOnlyByOurOwnLinks)
{
    StandInOpener opener;
    ShowFrameset();
    const OnePageServer web(QByteArray(
        "<html><head><title>start</title></head><body>"
        "<a id=ie href='ie://evil.example/click'>ie</a><a id=mail href='mailto:x@example.com'>m</a>"
        "<a id=tel href='tel:+8613900000000'>t</a><a id=odd href='calyxa-odd://x'>o</a>"
        "<iframe src='calyxa-frame://x'></iframe><script>"
        "try{window.open('ie://evil.example/open');}catch(e){}"
        "try{window.open('calyxa-odd://open');}catch(e){}"
        "['ie','mail','tel','odd'].forEach(function(id){try{document.getElementById(id).click();}catch(e){}});"
        "try{location.href='ie://evil.example/location';}catch(e){}"
        "setTimeout(function(){document.title='fired';},300);"
        "</script></body></html>"));
    ASSERT_TRUE(ShowWebPage(web, QStringLiteral("fired")));
    // A real click of the user on a link of the web page as well.
    CHtmlView* view = Frame().MainView();
    ASSERT_TRUE(WaitPainted(view));
    const QVariantList at = RunJs(view, QStringLiteral("(function(){var r=document.getElementById('odd').getBoundingClientRect();"
                                                       "return [r.left+2,r.top+2];})()")).toList();
    ASSERT_EQ(at.size(), 2);
    ASSERT_NE(view->focusProxy(), nullptr);
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, QPoint(at[0].toInt(), at[1].toInt()));
    Pause(500);
    EXPECT_EQ(opener.Launches(), QStringList{});
    EXPECT_EQ(view->url().scheme(), QStringLiteral("http")); // no navigation left the page

    // Our own page's ie:// link on a click: the one launch, of the web address.
    ShowFrameset();
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    ClickViewLink(QStringLiteral("主页"));
    ASSERT_TRUE(WaitUntil([&] { return !opener.Launches().isEmpty(); }));
    Pause(200);
    EXPECT_EQ(opener.Launches(), QStringList{QStringLiteral("http://www.orvelle.com")});
}

TEST_F(DesktopTest, QrcAndResResourcesDoNotLoadIntoAWebPage)
{
    ShowFrameset();
    const QString own = OwnFolder();
    const OnePageServer web(QStringLiteral(
        "<html><head><title>start</title>"
        "<script src='qrc:/pages/342.js'></script><script src='%1/342'></script></head><body>"
        "<img id=q src='qrc:/pages/313.svg'><img id=r src='%1/313'>"
        "<iframe id=fq src='qrc:/pages/340.html'></iframe><iframe id=fr src='%1/340'></iframe><script>"
        "var done=0,loaded=[];"
        "function mark(id,ok){if(ok)loaded.push(id);if(++done==2)document.title='images:'+loaded.join(',')+"
        "':script:'+(typeof qAsk);}"
        "['q','r'].forEach(function(id){var i=document.getElementById(id);"
        "if(i.complete){mark(id,i.naturalWidth>0);return;}"
        "i.onload=function(){mark(id,true);};i.onerror=function(){mark(id,false);};});"
        "</script></body></html>").arg(own).toUtf8());
    CHtmlView* view = Frame().MainView();
    view->load(QUrl(web.Url()));
    ASSERT_TRUE(WaitUntil([&] { return view->url().scheme() == QLatin1String("http") && view->title().startsWith(QLatin1String("images:")); }));
    EXPECT_EQ(view->title(), QStringLiteral("images::script:undefined"));
    // Neither frame shows one of our pages.
    EXPECT_EQ(RunJs(view, QStringLiteral("(function(){var n=0;for(var k=0;k<window.frames.length;k++){try{"
                                         "if(window.frames[k].document.getElementById('i2'))n++;}catch(e){}}return n;})()")).toInt(),
              0);
    // Navigating there is refused as well: the web page stays.
    RunJs(view, QStringLiteral("location.href='qrc:/pages/300.html'"));
    Pause(400);
    EXPECT_EQ(view->url().scheme(), QStringLiteral("http"));
    ShowFrameset();
}
