// Start to the first page shown: `calyxa --demo` against a bare Qt WebEngine window that shows one
// page, side by side in the same run (ABAB), each a fresh process timed from its start until its
// page has loaded and the window is on the screen. Prints every round, the median ratio and its
// range, and for the last rounds where the time went (with --trace, the child's own phases). Each
// round also times a bare window whose view is composed as Calyxa composes its own (software when
// the engine runs without the GPU), so that what the pages themselves cost shows apart.
//
//   bench_start [rounds=5]            (under xvfb-run when headless)
//   bench_start --calyxa | --bare | --bare-same
//                                     one child: prints "shown <ms>" and its phases, then ends
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFont>
#include <QProcess>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/ChineseTranslations.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/ResourceScheme.h"
#include "desktop/ViewRendering.h"

namespace {

QElapsedTimer g_clock;
qint64 g_epochAtStart = 0; // wall clock at g_clock's start, to place the engine's own times

void Phase(const char* what) { std::printf("phase %6lld ms  %s\n", static_cast<long long>(g_clock.elapsed()), what); }

// The engine's own timeline of a page and its frames (Navigation and Resource Timing): when each
// document and each request (the value queries too) started and ended, on the child's clock.
const char* const kTimeline = R"(
(function(){
  var out = [];
  function one(w, label) {
    try {
      var p = w.performance, o = p.timeOrigin;
      var n = p.getEntriesByType('navigation')[0];
      if (n) out.push([label, 'document', o + n.startTime, o + n.responseEnd, o + n.domContentLoadedEventEnd,
                       o + n.loadEventEnd]);
      p.getEntriesByType('mark').forEach(function (r) { out.push([label, 'mark ' + r.name, o + r.startTime, o + r.startTime]); });
      p.getEntriesByType('resource').forEach(function (r) {
        out.push([label, decodeURIComponent(r.name.split('/').pop()).slice(0, 40), o + r.startTime, o + r.responseEnd]);
      });
    } catch (e) {}
  }
  one(window, 'top');
  for (var k = 0; k < window.frames.length; k++) one(window.frames[k], window.frames[k].name || ('frame' + k));
  return JSON.stringify(out);
})())";

// Prints the timeline of one page, sorted by start; times in ms from the child's start.
void PrintTimeline(QWebEnginePage* page, const char* view)
{
    bool done = false;
    QString json;
    page->runJavaScript(QString::fromLatin1(kTimeline), [&](const QVariant& v) {
        json = v.toString();
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    std::vector<QJsonArray> sorted;
    for (const auto& r : rows) sorted.push_back(r.toArray());
    std::sort(sorted.begin(), sorted.end(), [](const QJsonArray& a, const QJsonArray& b) { return a[2].toDouble() < b[2].toDouble(); });
    auto at = [](const QJsonValue& v) { return static_cast<long long>(v.toDouble() - static_cast<double>(g_epochAtStart)); };
    for (const QJsonArray& r : sorted) {
        std::printf("page  %6lld-%6lld ms  %s %s %s", at(r[2]), at(r[3]), view, qPrintable(r[0].toString()),
                    qPrintable(r[1].toString()));
        if (r.size() > 5) std::printf(" (parsed %lld, loaded %lld)", at(r[4]), at(r[5]));
        std::printf("\n");
    }
}

// Polls a page's script until it answers true; the same polling for both programs.
bool WaitForScript(QWebEnginePage* page, const QString& script, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    bool answered = true, result = false;
    while (!result) {
        if (t.elapsed() > timeoutMs) return false;
        if (answered) {
            answered = false;
            page->runJavaScript(script, [&](const QVariant& v) {
                result = v.toBool();
                answered = true;
            });
        }
        QApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
    }
    return true;
}

int RunCalyxa(int argc, char** argv, bool trace)
{
    // As CalyxaMain sets the application up.
    RegisterResourceScheme();
    ChooseViewRendering();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvelle"));
    QApplication::setApplicationName(QStringLiteral("Calyxa"));
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    InstallChineseTranslations();
    Phase("application");
    CCalyxaApp::Options options;
    options.demo = true;
    CCalyxaApp calyxa;
    if (!calyxa.InitInstance(options)) return 1;
    Phase("window made and shown");
    QWebEnginePage* page = calyxa.Frame().MainView()->page();
    const QString shown = QStringLiteral(
        "(function(){var f=window.frames['view'];return !!(f&&f.document&&f.document.readyState=='complete'&&"
        "f.document.body&&f.document.body.children.length>0);})()");
    if (!WaitForScript(page, shown, 60000)) return 2;
    Phase("content frame loaded");
    std::printf("shown %lld\n", static_cast<long long>(g_clock.elapsed()));
    std::fflush(stdout);
    if (trace) {
        PrintTimeline(calyxa.Frame().NavbarView()->page(), "navbar");
        PrintTimeline(page, "main");
    }
    calyxa.EndNow(0);
    return 0;
}

// The bare window as the engine comes, or (sameRendering) with its view composed as Calyxa
// composes its own.
int RunBare(int argc, char** argv, bool trace, bool sameRendering)
{
    if (sameRendering) ChooseViewRendering();
    QApplication app(argc, argv);
    Phase("application");
    QWebEngineView view;
    view.resize(780, 548);
    view.setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>页</title></head>"
                                "<body><h1>手机</h1><p>一页文字。</p></body></html>"));
    view.show();
    Phase("window made and shown");
    if (!WaitForScript(view.page(), QStringLiteral("document.readyState=='complete'&&document.body.children.length>0"),
                       60000))
        return 2;
    Phase("page loaded");
    std::printf("shown %lld\n", static_cast<long long>(g_clock.elapsed()));
    std::fflush(stdout);
    if (trace) PrintTimeline(view.page(), "bare");
    std::fflush(stdout);
    std::_Exit(0);
}

// One child run: its wall time from the start of the process to its "shown" line.
double RunChild(const QString& program, const QString& mode, bool trace)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The engine's report of its set-up on every start says nothing here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_LOGGING_RULES")))
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=false"));
    child.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    child.start(program, trace ? QStringList{mode, QStringLiteral("--trace")} : QStringList{mode});
    QByteArray out;
    double at = -1;
    while (child.state() != QProcess::NotRunning || child.bytesAvailable()) {
        child.waitForReadyRead(50);
        out += child.readAll();
        if (at < 0 && out.contains("shown ")) at = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (at >= 0 && child.state() == QProcess::NotRunning) break;
        if (t.elapsed() > 120000) break;
    }
    child.waitForFinished(10000);
    if (trace) std::fputs(out.constData(), stdout);
    return at;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    g_clock.start();
    g_epochAtStart = QDateTime::currentMSecsSinceEpoch();
    const bool childTrace = argc > 2 && std::strcmp(argv[2], "--trace") == 0;
    if (childTrace) std::printf("epoch0 %lld\n", static_cast<long long>(g_epochAtStart));
    if (argc > 1 && std::strcmp(argv[1], "--calyxa") == 0) return RunCalyxa(argc, argv, childTrace);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) return RunBare(argc, argv, childTrace, false);
    if (argc > 1 && std::strcmp(argv[1], "--bare-same") == 0) return RunBare(argc, argv, childTrace, true);
    bool trace = false;
    int rounds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) trace = true;
        else rounds = std::max(1, std::atoi(argv[i]));
    }
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    // One run of each first: the disk cache and the font cache warm for both.
    RunChild(self, QStringLiteral("--bare"), false);
    RunChild(self, QStringLiteral("--calyxa"), false);
    RunChild(self, QStringLiteral("--bare-same"), false);
    std::vector<double> ratios, sameRatios, ours, bare, bareSame;
    for (int round = 0; round < rounds; ++round) {
        const double c = RunChild(self, QStringLiteral("--calyxa"), trace);
        const double b = RunChild(self, QStringLiteral("--bare"), trace);
        const double s = RunChild(self, QStringLiteral("--bare-same"), false);
        if (c < 0 || b < 0 || s < 0) {
            std::printf("round %d: a run did not show its page\n", round + 1);
            return 1;
        }
        std::printf("round %d: calyxa --demo %.0f ms, bare web view %.0f ms, ratio %.2f; bare view composed as "
                    "calyxa composes %.0f ms, ratio %.2f\n",
                    round + 1, c, b, c / b, s, c / s);
        std::fflush(stdout);
        ours.push_back(c);
        bare.push_back(b);
        bareSame.push_back(s);
        ratios.push_back(c / b);
        sameRatios.push_back(c / s);
    }
    std::printf("start to first page: calyxa --demo %.0f ms, bare web view %.0f ms (medians); median ratio %.2f "
                "(range %.2f-%.2f over %d pairs; goal at most 1.2)\n",
                Median(ours), Median(bare), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), rounds);
    // The same comparison with the bare view composed the way Calyxa composes its views (which
    // differs from the engine's default only without the GPU): what the pages themselves cost.
    std::printf("against a bare view composed the same way (%.0f ms): median ratio %.2f (range %.2f-%.2f)\n",
                Median(bareSame), Median(sameRatios), *std::min_element(sameRatios.begin(), sameRatios.end()),
                *std::max_element(sameRatios.begin(), sameRatios.end()));
    return 0;
}
