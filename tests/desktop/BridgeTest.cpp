// The page bridge: value queries (single, list, grid, with script calls), the GBK form post, list
// pages built from the query, and the rule that only our own pages reach the modules.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "DesktopFixture.h"
#include "OnePageServer.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/PageBridge.h"
#include "desktop/ResourceScheme.h"
#include "shell/CalyxaDoc.h"
#include "shell/PageModule.h"

namespace {
QJsonObject Ask(const QString& query)
{
    return QJsonDocument::fromJson(CPageBridge::Instance().AnswerQuery(QUrlQuery(query))).object();
}
} // namespace

TEST_F(DesktopTest, ValueQueryAnswersSingleListAndGrid)
{
    App().Doc().DispatchLink("card/", "");
    const QJsonObject one = Ask(QStringLiteral("v=main&g=-3&i=0"));
    EXPECT_EQ(one.value(QStringLiteral("v")).toString(), QStringLiteral("card"));
    EXPECT_TRUE(Ask(QStringLiteral("v=main&g=-10")).value(QStringLiteral("v")).isNull()); // a group alone is not answered

    const QJsonArray list = Ask(QStringLiteral("v=main&b=-1,0;-13,0;-5,0;0,1")).value(QStringLiteral("v")).toArray();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].toInt(), 25);
    EXPECT_EQ(list[1].toInt(), 24);
    EXPECT_EQ(list[2].toInt(), 1);
    EXPECT_EQ(list[3].toString(), QStringLiteral("行0 列1"));

    const QJsonArray rows = Ask(QStringLiteral("v=main&r=3,4,-2,1")).value(QStringLiteral("v")).toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toArray()[0].toString(), QStringLiteral("1004"));
    EXPECT_TRUE(rows[1].toArray()[1].isNull());
    EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("checkbox"));
    EXPECT_EQ(rows[1].toArray()[3].toString(), QStringLiteral("行4 列1"));
    EXPECT_TRUE(Ask(QStringLiteral("v=main&r=5,1,0,0")).value(QStringLiteral("v")).toArray().isEmpty());
    // The list page the link opened has loaded before the next test opens a page: a load still
    // under way would replace that test's page.
    EXPECT_TRUE(WaitForViewTitle(QStringLiteral("列表")));
}

namespace {
// A document's module factory: the first module a Module of the test's own (made known through
// `made`), the others recording pages.
template <class Module>
std::function<std::unique_ptr<CPageModule>(int)> FirstModule(CPhoneSession& session, Module*& made)
{
    return [&session, &made](int index) -> std::unique_ptr<CPageModule> {
        if (index == 0) {
            auto module = std::make_unique<Module>(session);
            made = module.get();
            return module;
        }
        return std::make_unique<CRecordingPage>(session, "x" + std::to_string(index), "x");
    };
}

// A module that, like the picture grid, adds rows by calling the page while it answers.
struct CallingPage : CPageModule {
    using CPageModule::CPageModule;
    const char* GetKey() const override { return "info"; }
    void GetValue(int group, int item, Variant& result) override
    {
        if (group == 0) {
            collected = CPageBridge::Instance().CollectScriptCall(
                PageView::Main, "aP", {ScriptArg::Int(5), ScriptArg::Text(ToGbk(QStringLiteral("图")))});
            result.SetInt(1);
            return;
        }
        CPageModule::GetValue(group, item, result);
    }
    bool collected = false;
};
} // namespace

TEST_F(DesktopTest, ScriptCallsMadeWhileAnsweringComeBackWithTheAnswer)
{
    App();
    CPageBridge& bridge = CPageBridge::Instance();
    // Outside a query a call goes to the page at once.
    EXPECT_FALSE(bridge.CollectScriptCall(PageView::Main, "aP", {}));

    CallingPage* calling = nullptr;
    CCalyxaDoc doc(Session(), FirstModule(Session(), calling));
    CCalyxaDoc* live = bridge.Document();
    bridge.SetDocument(&doc);
    const QJsonObject answer = Ask(QStringLiteral("v=main&g=0&i=0"));
    bridge.SetDocument(live);

    EXPECT_TRUE(calling->collected);
    EXPECT_EQ(answer.value(QStringLiteral("v")).toInt(), 1);
    const QJsonArray calls = answer.value(QStringLiteral("c")).toArray();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].toArray()[0].toString(), QStringLiteral("aP"));
    EXPECT_EQ(calls[0].toArray()[1].toInt(), 5);
    EXPECT_EQ(calls[0].toArray()[2].toString(), QStringLiteral("图"));
}

namespace {
// A module whose head holds text that could end a script element, and that may call the page
// while it answers.
struct HeadPage : CPageModule {
    using CPageModule::CPageModule;
    const char* GetKey() const override { return "info"; }
    void GetValue(int group, int item, Variant& result) override
    {
        if (callsPage) CPageBridge::Instance().CollectScriptCall(PageView::Main, "mark", {});
        switch (group) {
        case kGroupTitle: result.SetText(ToGbk(QStringLiteral("标题</script><!--\n甲\n乙"))); return;
        case kGroupViewIndex: result.SetInt(1); return;
        case kGroupCommands: result.SetText("a\nb"); return;
        case kGroupBodyScript: result.SetInt(body); return;
        default: CPageModule::GetValue(group, item, result);
        }
    }
    bool callsPage = false;
    int body = 343;
};

QByteArray HeadScriptOf(const QByteArray& page)
{
    const qsizetype from = page.lastIndexOf("<script>HD=");
    return from < 0 ? QByteArray() : page.mid(from, page.indexOf("</head>") - from);
}
} // namespace

TEST_F(DesktopTest, ContentPageIsServedWithItsHeadAndBodyScript)
{
    App();
    QByteArray page, type, body, bodyType;
    ASSERT_TRUE(CResourceSchemeHandler::LoadResource(QStringLiteral("340"), page, type));
    ASSERT_TRUE(CResourceSchemeHandler::LoadResource(QStringLiteral("343"), body, bodyType));
    HeadPage* head = nullptr;
    CCalyxaDoc doc(Session(), FirstModule(Session(), head));
    CPageBridge& bridge = CPageBridge::Instance();
    CCalyxaDoc* live = bridge.Document();
    bridge.SetDocument(&doc);
    const QByteArray served = CResourceSchemeHandler::WithContentHead(page);
    head->body = 0;
    const QByteArray withoutBody = CResourceSchemeHandler::WithContentHead(page);
    head->callsPage = true;
    const QByteArray whileCalling = CResourceSchemeHandler::WithContentHead(page);
    bridge.SetDocument(nullptr);
    const QByteArray withoutDocument = CResourceSchemeHandler::WithContentHead(page);
    bridge.SetDocument(live);

    // The head's values in the order the page reads them, and the body script's own text; a "<"
    // inside them can neither end the element nor open a comment.
    const QByteArray script = HeadScriptOf(served);
    ASSERT_FALSE(script.isEmpty());
    EXPECT_TRUE(served.endsWith(page.mid(page.indexOf("</head>"))));
    EXPECT_EQ(script.count("<"), 2) << script.constData(); // <script> and </script> only
    const QByteArray hd = script.mid(11, script.indexOf(";HB=") - 11);
    const QJsonArray values = QJsonDocument::fromJson(hd).array();
    ASSERT_EQ(values.size(), 5) << hd.constData();
    EXPECT_EQ(values[0].toString(), QStringLiteral("info"));
    EXPECT_EQ(values[1].toString(), QStringLiteral("标题</script><!--\n甲\n乙"));
    EXPECT_EQ(values[2].toInt(), 1);
    EXPECT_EQ(values[3].toString(), QStringLiteral("a\nb"));
    EXPECT_EQ(values[4].toInt(), 343);
    const qsizetype hb = script.indexOf(";HB=") + 4;
    const QJsonObject bodyScript = QJsonDocument::fromJson(script.mid(hb, script.lastIndexOf(";</script>") - hb)).object();
    EXPECT_EQ(bodyScript.value(QStringLiteral("n")).toInt(), 343);
    EXPECT_EQ(bodyScript.value(QStringLiteral("t")).toString(), QString::fromUtf8(body));

    // A list page has no body script; a module that calls the page while answering, or no
    // document, leaves the page to ask for itself.
    EXPECT_TRUE(HeadScriptOf(withoutBody).startsWith("<script>HD=["));
    EXPECT_FALSE(withoutBody.contains("HB="));
    EXPECT_EQ(whileCalling, page);
    EXPECT_EQ(withoutDocument, page);
}

TEST_F(DesktopTest, FormFieldsArePostedAsGbkBytes)
{
    struct Case {
        const char* fields;
        const char* post;
    };
    const Case cases[] = {
        {"", ""},
        {"1=on&7=on", "1=on&7=on"},
        {"s=%E5%BC%A0%20%E4%B8%89", "s=%D5%C5+%C8%FD"},
        {"s=a%2Bb%26c", "s=a%2Bb%26c"},
        {"q=x.y_z-*~", "q=x.y_z-*%7E"},
        {"empty=&novalue", "empty=&novalue="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(CPageBridge::FormToGbkPost(QString::fromUtf8(c.fields)).toStdString(), c.post);
    }
}

TEST_F(DesktopTest, ListPageShowsRowsSortsSearchesAndPostsTicks)
{
    CTableListPage& list = ListPage();
    ASSERT_TRUE(OpenPage(QStringLiteral("card"), QStringLiteral("列表")));
    CHtmlView* view = Frame().MainView();
    auto js = [&](const QString& body) {
        return RunJs(view, QStringLiteral("(function(){var d=window.frames['view'].document;var w=window.frames['view'];%1})()").arg(body));
    };
    EXPECT_EQ(js(QStringLiteral("return d.querySelectorAll('#l0 tr').length;")).toInt(), 26);
    EXPECT_EQ(js(QStringLiteral("return d.getElementById('i1').innerText;")).toString(), QStringLiteral("共25条"));
    EXPECT_EQ(js(QStringLiteral("return d.querySelectorAll('input[name=\"1003\"]').length;")).toInt(), 1);
    EXPECT_EQ(js(QStringLiteral("return d.querySelectorAll('a.tab').length;")).toInt(), 2);
    EXPECT_EQ(js(QStringLiteral("return d.querySelector('col').style.width;")).toString(), QStringLiteral("24px"));
    EXPECT_EQ(js(QStringLiteral("return d.querySelector('#l0 tr').cells[1].textContent;")).toString(), QStringLiteral("列1"));
    SaveScreenshot(&Frame(), QStringLiteral("list-page"));

    // Ticked rows travel with the command as name=on fields.
    list.forms.clear();
    js(QStringLiteral("d.querySelector('input[name=\"1000\"]').checked=true;d.querySelector('input[name=\"1003\"]').checked=true;"));
    ClickViewLink(QStringLiteral("删除"));
    ASSERT_TRUE(WaitUntil([&] { return !list.forms.empty(); }));
    EXPECT_EQ(list.forms.back(), "1000=on&1003=on");

    // The search box sends its own text, as GBK.
    list.forms.clear();
    js(QStringLiteral("d.getElementById('s0').value='张三';"));
    ClickViewLink(QStringLiteral("查找"));
    ASSERT_TRUE(WaitUntil([&] { return !list.forms.empty(); }));
    EXPECT_EQ(list.forms.back(), "s=%D5%C5%C8%FD");

    // A heading sorts: the same column twice turns the direction.
    auto heading = [&] {
        return js(QStringLiteral("var t=d.querySelector('#l0 tr');return t?t.cells[1].textContent:'';")).toString();
    };
    ClickViewLink(QStringLiteral("列1"));
    ASSERT_TRUE(WaitUntil([&] { return list.m_sortColumn == 1 && heading() == QStringLiteral("列1 ▲"); }));
    ClickViewLink(QStringLiteral("列1 ▲"));
    ASSERT_TRUE(WaitUntil([&] { return list.m_sortAscending == 0 && heading() == QStringLiteral("列1 ▼"); }));

    // Rows go in place when the module says so.
    list.RemoveRows({1001, 1002});
    EXPECT_TRUE(WaitUntil([&] { return js(QStringLiteral("return d.querySelectorAll('#l0 tr').length;")).toInt() == 24; }));
    EXPECT_EQ(js(QStringLiteral("return d.getElementById('r1001');")).toString(), QString());

    // A new item is listed first; an item's row is drawn again from the module's answers.
    TheHost().CallPageScript(PageView::Main, "aR", {ScriptArg::Int(4242)});
    TheHost().CallPageScript(PageView::Main, "uR", {ScriptArg::Int(1003)});
    EXPECT_TRUE(WaitUntil([&] { return js(QStringLiteral("return d.querySelectorAll('#l0 tr').length;")).toInt() == 25; }));
    EXPECT_EQ(js(QStringLiteral("var r=d.querySelectorAll('#l0 tr')[1];return r.id+':'+r.cells[1].textContent;")).toString(),
              QStringLiteral("r4242:行0 列1"));
    EXPECT_EQ(js(QStringLiteral("return d.querySelectorAll('#r1003').length;")).toInt(), 1);

    // A row added at a position goes there; the stripes alternate down the whole list after an
    // addition and after a removal.
    const QString stripesBroken = QStringLiteral(
        "var r=d.querySelectorAll('#l0 div.block tr');for(var k=0;k<r.length;k++)"
        "if(r[k].className!==(k%2?'c':'n'))return k;return -1;");
    TheHost().CallPageScript(PageView::Main, "aR", {ScriptArg::Int(4343), ScriptArg::Int(3)});
    EXPECT_TRUE(WaitUntil([&] { return js(QStringLiteral("return d.querySelectorAll('#l0 tr').length;")).toInt() == 26; }));
    EXPECT_EQ(js(QStringLiteral("return d.querySelectorAll('#l0 tr')[4].id;")).toString(), QStringLiteral("r4343"));
    EXPECT_EQ(js(stripesBroken).toInt(), -1);
    TheHost().CallPageScript(PageView::Main, "dR", {ScriptArg::Int(4242)});
    EXPECT_TRUE(WaitUntil([&] { return js(QStringLiteral("return d.querySelectorAll('#l0 tr').length;")).toInt() == 25; }));
    EXPECT_EQ(js(stripesBroken).toInt(), -1);
}

TEST_F(DesktopTest, RemotePageReachesNeitherTheValueQueryNorTheModules)
{
    CMainFrame& frame = Frame();
    ShowFrameset();
    ASSERT_TRUE(OpenPage(QStringLiteral("help"), QStringLiteral("帮助")));
    // Our own address for the value query and the link post, as a remote page would guess it.
    QUrl base = frame.MainView()->url();
    const QString dir = base.toString().section(QLatin1Char('/'), 0, -2);
    const QString query = dir + QStringLiteral("/q?v=main&g=-3&i=0");
    const QString link = dir + QStringLiteral("/link?v=main&u=app%3A%2F%2Finfo%2Fmenu%3D7&f=");
    const QByteArray page = QStringLiteral(
        "<html><head><title>start</title></head><body>remote<script>"
        "var r='none';try{var x=new XMLHttpRequest();x.open('GET','%1',false);x.send();r='answered:'+x.responseText;}"
        "catch(e){r='blocked';}"
        "try{var y=new XMLHttpRequest();y.open('GET','%2',false);y.send();}catch(e){}"
        "document.title=r;"
        "setTimeout(function(){location.href='app://info/menu=8';},100);"
        "</script></body></html>").arg(query, link).toUtf8();
    OnePageServer server(page);
    CRecordingPage& info = Page(kModuleInfo);
    const size_t before = info.links.size();
    const int current = App().Doc().CurrentIndex();

    frame.MainView()->load(QUrl(server.Url()));
    ASSERT_TRUE(WaitUntil([&] { return frame.MainView()->title() != QLatin1String("start") &&
                                       frame.MainView()->url().scheme() == QLatin1String("http") &&
                                       !frame.MainView()->title().isEmpty() &&
                                       frame.MainView()->title() != frame.MainView()->url().toString(); }));
    Pause(800);
    EXPECT_FALSE(frame.MainView()->title().contains(QLatin1String("help"))) << frame.MainView()->title().toStdString();
    EXPECT_EQ(info.links.size(), before);
    EXPECT_EQ(App().Doc().CurrentIndex(), current);

    ShowFrameset();
}
