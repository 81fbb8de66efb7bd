// Times the desktop's page path under a real engine: start to the first rendered page, and a list
// of 1,000 rows x 10 columns rendered through the value query (goal: under 300 ms), against the
// cost of asking the same cells one request at a time. Run by hand (under xvfb-run when headless).
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/PageRegistry.h"
#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/PageBridge.h"
#include "desktop/ResourceScheme.h"
#include "desktop/ViewRendering.h"
#include "shell/CalyxaDoc.h"
#include "shell/KeyOnlyPage.h"

namespace {
constexpr int kRows = 1000;
constexpr int kColumns = 10;

// A page module under the key "card" that answers a generated list of kRows rows by kColumns
// columns, so the timing does not depend on a phone.
class CBenchListPage : public CPageModule {
public:
    explicit CBenchListPage(CWorkSession& session) : CPageModule(session) {}
    const char* GetKey() const override { return "card"; }
    // The fixed groups are answered first, so a group equal to one of those constants never
    // reaches the row branch. Groups 0 to kRows−1 are rows: item −2 is the row number, item 0 the
    // checkbox column, and items above 0 a GBK text built from the row and the column.
    void GetValue(int group, int item, Variant& result) override
    {
        switch (group) {
        case kGroupTitle: result.SetText("bench"); return;
        case kGroupListedCount: result.SetInt(kRows); return;
        case kGroupColumnWidth: result.SetInt(item == 0 ? 24 : 70); return;
        case kGroupStatusText: result.SetText("1000"); return;
        case kGroupHeadings: {
            std::string h = "checkbox";
            // Ten headings joined by newlines: "checkbox\ncol1\n…\ncol9".
            for (int c = 1; c < kColumns; ++c) h += "\ncol" + std::to_string(c);
            result.SetText(h);
            return;
        }
        default: break;
        }
        if (group >= 0 && group < kRows) {
            if (item == -2) result.SetText(std::to_string(group));
            else if (item == 0) result.SetText("checkbox");
            else if (item > 0) result.SetText(ToGbk(QStringLiteral("第%1行第%2列").arg(group).arg(item)));
            // An item of −1, or below −2, returns with result unchanged.
            return;
        }
        CPageModule::GetValue(group, item, result);
    }
};

// Polls the condition, checking it before the timeout, so it is always tried at least once.
// Between checks it pumps events for up to 5 ms and sleeps 200 µs. It returns false once more than
// timeoutMs has passed.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        // The JavaScript callbacks and the page loading only advance while events are processed,
        // so without this the condition would never change.
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

QVariant RunJs(QWebEnginePage* page, const QString& script)
{
    QVariant value;
    bool done = false;
    // runJavaScript answers asynchronously; the wait below makes this a blocking call. On a
    // timeout the QVariant is invalid, so toBool() gives false and toInt() gives 0.
    page->runJavaScript(script, [&](const QVariant& v) {
        value = v;
        done = true;
    });
    WaitUntil([&] { return done; }, 60000);
    return value;
}

// For five values this is index 2, the third fastest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    // The clock starts before the scheme registration, so the start-up time covers the whole
    // start.
    clock.start();
    RegisterResourceScheme();
    ChooseViewRendering();
    QApplication app(argc, argv);
    // A temporary root gives each run an empty profile and documents folder.
    QTemporaryDir root;
    CCalyxaApp::Options options;
    options.profileFile = root.filePath(QStringLiteral("profile.ini"));
    options.documentsFolder = root.filePath(QStringLiteral("Documents"));
    options.createModule = [](int index, const PageContext& context) -> std::unique_ptr<CPageModule> {
        // The keys are indexed by module index, so index must be below 7. Only the card module
        // gets the list page.
        static const char* const keys[] = {"info", "help", "logo", "ringtone", "sms", "card", "book"};
        if (index == kModuleCard) return std::make_unique<CBenchListPage>(context.session);
        return std::make_unique<CKeyOnlyPage>(context.session, keys[index]);
    };
    CCalyxaApp calyxa;
    if (!calyxa.InitInstance(options)) return 1;
    QWebEnginePage* page = calyxa.Frame().MainView()->page();
    const QString contentReady = QStringLiteral(
        "(function(){var f=window.frames['view'];return !!(f&&f.document&&f.document.readyState=='complete'&&f.document.getElementById('i1'));})()");
    // The readiness test needs the frame "view" fully loaded and holding an element i1. Exit codes
    // 1, 2 and 3 tell apart which stage failed.
    if (!WaitUntil([&] { return RunJs(page, contentReady).toBool(); }, 60000)) return 2;
    std::printf("start to first rendered page: %lld ms\n", static_cast<long long>(clock.elapsed()));

    // The list: from the link to the table of 1,000 rows fully built.
    const QString rowsReady = QStringLiteral(
        "(function(){var f=window.frames['view'];if(!f||f.calyxaOld||!f.document||f.document.readyState!='complete')return 0;"
        "return f.document.querySelectorAll('#l0 tr').length;})()");
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        // Marking the old document makes rowsReady return 0 until a new document replaces it.
        // Without this, the previous run's finished table would end the wait at once.
        RunJs(page, QStringLiteral("window.frames['view'].calyxaOld=1"));
        QElapsedTimer t;
        t.start();
        {
            // The busy scope covers only the dispatch and ends before the wait.
            CBusyState::Scope busy(calyxa.Doc().Session().Busy());
            calyxa.Doc().DispatchLink("card/", "");
        }
        // The wait is for kRows + 1 rows, that is 1,001 tr elements under #l0.
        if (!WaitUntil([&] { return RunJs(page, rowsReady).toInt() == kRows + 1; }, 60000)) return 3;
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    const double list = Median(times);
    std::printf("list of %d rows x %d columns through the batch query: %.1f ms (median of 5; goal < 300 ms: %s)\n", kRows,
                kColumns, list, list < 300 ? "met" : "missed");

    // The same cells one request each, as a page without the batch query would ask.
    const double single = RunJs(page, QStringLiteral("(function(){var w=window.frames['view'];var t=performance.now();"
                                                     "for(var r=0;r<100;r++)for(var c=1;c<%1;c++)w.external(r,c);"
                                                     "return performance.now()-t;})()")
                                          .arg(kColumns))
                              .toDouble();
    // For example, 450 ms for 900 cells is 0.5 ms each, so 10,000 cells would take about 5,000 ms.
    const double perQuery = single / (100.0 * (kColumns - 1));
    std::printf("single value query: %.3f ms each; %d cells one at a time would take about %.0f ms (%.1fx the batch list)\n",
                perQuery, kRows * kColumns, perQuery * kRows * kColumns, perQuery * kRows * kColumns / list);
    // Where the time goes: the grid answer alone, in the application.
    {
        QElapsedTimer t;
        t.start();
        // Items −2 through 9 are 12 values per row, which is what kColumns + 2 reports, for rows 0
        // to 999.
        const QByteArray answer = CPageBridge::Instance().AnswerQuery(QUrlQuery(QStringLiteral("v=main&r=0,999,-2,9")));
        std::printf("grid answer of %d x %d values: %.1f ms, %lld bytes\n", kRows, kColumns + 2,
                    static_cast<double>(t.nsecsElapsed()) / 1e6, static_cast<long long>(answer.size()));
    }
    calyxa.ExitInstance();
    return 0;
}
