/*
 * Starts one application per test process, on first use, with its profile and documents folder
 * inside a temporary directory, and swaps in test page modules: help keeps its real module, card
 * becomes a table list page, and every other index a recording page. Globals keep raw pointers to
 * these modules, which the application owns, so tests can read what the pages received. Message
 * boxes and browser requests go into a shared record, and box answers come from a queue. The
 * helpers drive the frameset by running script in the main view.
 */
#include "DesktopFixture.h"

#include <QTemporaryDir>
#include <QWebEnginePage>
#include <memory>

#include "app/PageRegistry.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "shell/CalyxaDoc.h"

// Each link is recorded with its form before anything else; a set onLink decides the result, and
// otherwise the base module does.
int CRecordingPage::HandleLink(const std::string& params, const FormData& form)
{
    links.push_back({params, form});
    if (onLink) return onLink(params);
    return CPageModule::HandleLink(params, form);
}

// Only the title and the commands are its own; the command list is the single entry 刷新, and every
// other group goes to the base.
void CRecordingPage::GetValue(int group, int item, Variant& result)
{
    if (group == kGroupTitle) result.SetText(m_title);
    else if (group == kGroupCommands) result.SetText(ToGbk(QStringLiteral("刷新")));
    else CPageModule::GetValue(group, item, result);
}

// Named groups are answered before the row range is tried, so a named group is never taken for a
// row.
void CTableListPage::GetValue(int group, int item, Variant& result)
{
    switch (group) {
    case kGroupTitle: result.SetText(ToGbk(QStringLiteral("列表\n全部\n部分"))); return;
    case kGroupCommands: result.SetText(ToGbk(QStringLiteral("删除\n\nsearch"))); return;
    case kGroupListedCount: result.SetInt(m_rows); return;
    case kGroupStatusText: result.SetText(ToGbk(QStringLiteral("共%1条").arg(m_rows))); return;
    // With 4 columns the widths run 24, 80, 80, 80, 0: item 0 is the checkbox column, and the last
    // column (item == m_columns) gets 0.
    case kGroupColumnWidth: result.SetInt(item == 0 ? 24 : item == m_columns ? 0 : 80); return;
    case kGroupHeadings: {
        std::string h = "checkbox";
        for (int c = 1; c <= m_columns; ++c) h += "\n" + ToGbk(QStringLiteral("列%1").arg(c));
        result.SetText(h);
        return;
    }
    default: break;
    }
    // For a row, item -2 gives its id, 1000 plus the row (row 4 gives "1004"), item 0 gives the
    // checkbox and each column its "行g 列i" text; any other negative item returns with result
    // untouched instead of reaching the base.
    if (group >= 0 && group < m_rows) {
        if (item == -2) result.SetText(std::to_string(1000 + group));
        else if (item == 0) result.SetText("checkbox");
        else if (item > 0) result.SetText(ToGbk(QStringLiteral("行%1 列%2").arg(group).arg(item)));
        return;
    }
    CPageModule::GetValue(group, item, result);
}

// Every form is kept for the tests; a "menu=" command or the search link is handled with 0, and
// anything else goes to the base.
int CTableListPage::HandleLink(const std::string& params, const FormData& form)
{
    forms.push_back(form);
    // rfind from position 0 can only match at the start, so this is a prefix test.
    if (params.rfind("menu=", 0) == 0 || params == "search") return 0;
    return CPageModule::HandleLink(params, form);
}

namespace {
std::unique_ptr<QTemporaryDir> g_root;
std::unique_ptr<CCalyxaApp> g_app;
Recorded g_record;
CRecordingPage* g_pages[kModuleCount] = {};
CTableListPage* g_list = nullptr;

// Both tables are indexed by module index, so their order must follow the module numbering.
const char* const kKeys[kModuleCount] = {"info", "help", "logo", "ringtone", "sms", "card", "book"};
const char* const kTitles[kModuleCount] = {"手机信息", "帮助", "图片", "铃声", "短消息", "通讯录", "电子书"};

void Start()
{
    g_root = std::make_unique<QTemporaryDir>();
    CCalyxaApp::Options options;
    options.profileFile = g_root->filePath(QStringLiteral("profile.ini"));
    options.documentsFolder = g_root->filePath(QStringLiteral("Documents"));
    // Pointers are taken before ownership moves to the application, which keeps the modules alive
    // for the whole process.
    options.createModule = [](int index, const PageContext& context) -> std::unique_ptr<CPageModule> {
        if (index == kModuleHelp) return CreatePageModule(index, context);
        if (index == kModuleCard) {
            auto list = std::make_unique<CTableListPage>(context.session, "card", 25, 4);
            g_list = list.get();
            return list;
        }
        auto page = std::make_unique<CRecordingPage>(context.session, kKeys[index], ToGbk(QString::fromUtf8(kTitles[index])));
        g_pages[index] = page.get();
        return page;
    };
    g_app = std::make_unique<CCalyxaApp>();
    // An ASSERT in this void function returns from Start on failure, leaving the hooks unset.
    ASSERT_TRUE(g_app->InitInstance(options));
    // Each box's text is recorded as UTF-8. A queued answer is used up in order; with none queued,
    // a yes/no box answers yes and any other box answers OK.
    g_app->Host().boxHook = [](const std::string& text, BoxIcon, BoxButtons buttons) {
        g_record.boxes.push_back(FromGbk(text).toStdString());
        if (!g_record.boxAnswers.empty()) {
            const int answer = g_record.boxAnswers.front();
            g_record.boxAnswers.erase(g_record.boxAnswers.begin());
            return answer;
        }
        return buttons == BoxButtons::YesNo ? int(IDYES) : int(IDOK);
    };
    g_app->Host().browserHook = [](const std::string& url) { g_record.browser.push_back(url); };
    // The first page is up when the content frame has written its title.
    WaitUntil([] { return !DesktopTest::ViewTitle().isEmpty(); }, 30000);
}
} // namespace

// The application is reset first, so it is gone before the temporary directory holding its profile
// is removed.
void DesktopTestShutdown()
{
    g_app.reset();
    g_root.reset();
}

// Every accessor goes through here, so whichever one a test calls first starts the application.
CCalyxaApp& DesktopTest::App()
{
    if (!g_app) Start();
    return *g_app;
}

CPhoneSession& DesktopTest::Session() { return App().Session(); }

CMainFrame& DesktopTest::Frame() { return App().Frame(); }
Recorded& DesktopTest::Record() { return g_record; }

// Only recording-page indexes are filled in; the help and card slots stay null.
CRecordingPage& DesktopTest::Page(int index)
{
    App();
    return *g_pages[index];
}

CTableListPage& DesktopTest::ListPage()
{
    App();
    return *g_list;
}

// Unlike the other accessors it never starts the application: before the application exists, the
// title is empty.
QString DesktopTest::ViewTitle()
{
    if (!g_app) return QString();
    return InContentFrame(g_app->Frame().MainView(), QStringLiteral("d.title"), 3000).toString();
}

void DesktopTest::ClickNavEntry(const QString& key)
{
    // Navbar entries carry the id "e" followed by their key.
    RunJs(Frame().NavbarView(), QStringLiteral("document.getElementById('e%1').click()").arg(key));
}

bool DesktopTest::ClickViewLink(const QString& text)
{
    // Looked for until it is there: a load still under way (the page a previous link re-renders)
    // can replace the page just shown. The click comes in the page's next turn, after the answer: a
    // link whose handling runs a loop of its own (a page task) then runs it as it would
    // for the user, not inside this wait, where the page's answers were held back until it ended.
    return WaitUntil(
        [&] {
            // Clicks the first link whose whole text equals the given text. The wait ends as soon
            // as one is found, not when its handling ends.
            return RunJs(Frame().MainView(),
                         QStringLiteral("(function(){var d=window.frames['view'].document;var a=d.getElementsByTagName('a');"
                                        "for(var k=0;k<a.length;k++)if(a[k].textContent=='%1'){var l=a[k];"
                                        "setTimeout(function(){l.click();},0);return true;}"
                                        "return false;})()")
                             .arg(text))
                .toBool();
        },
        15000);
}

bool DesktopTest::WaitForViewTitle(const QString& title)
{
    return WaitUntil([&] { return ViewTitle() == title; }, 15000);
}

void DesktopTest::ShowFrameset()
{
    CCalyxaView* view = Frame().MainView();
    bool finished = false;
    // Connected before navigating so that a fast load is not missed, and disconnected at the end
    // because the lambda holds a reference to the local flag.
    auto connection = QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { finished = true; });
    view->NavigateToResource(300);
    WaitUntil([&] { return finished && !ViewTitle().isEmpty(); }, 20000);
    QObject::disconnect(connection);
}

bool DesktopTest::OpenPage(const QString& key, const QString& title)
{
    // Marks the current content frame. A newly loaded frame gets a fresh window without the mark,
    // so the wait below cannot pass on the page that was already there.
    RunJs(Frame().MainView(), QStringLiteral("(function(){var f=window.frames['view'];if(f)f.calyxaOld=1;})()"));
    ClickNavEntry(key);
    return WaitUntil(
        [&] {
            return RunJs(Frame().MainView(),
                         QStringLiteral("(function(){var f=window.frames['view'];return !!(f&&!f.calyxaOld&&f.document&&"
                                        "f.document.readyState=='complete');})()"),
                         3000)
                       .toBool() &&
                   ViewTitle() == title;
        },
        15000);
}
