// The picture page in the application: from the click on "收藏夹" to a grid of 16 thumbnails
// drawn and decoded, from a favourites folder of 500 pictures (goal: under 300 ms).
//
//   bench_media
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/MainFrame.h"
#include "desktop/ResourceScheme.h"
#include "desktop/ViewRendering.h"
#include "media/LogoPage.h"
#include "media/MediaGrid.h"
#include "shell/CalyxaDoc.h"

namespace {
// The same polling as in the list bench, but without the sleep.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Each script gets at most 10 s. On a timeout the QVariant is invalid, so the readiness tests read
// it as 0 or false.
QVariant RunJs(QWebEnginePage* page, const QString& script)
{
    QVariant value;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        value = v;
        done = true;
    });
    WaitUntil([&] { return done; }, 10000);
    return value;
}
} // namespace

int main(int argc, char** argv)
{
    RegisterResourceScheme();
    ChooseViewRendering();
    QApplication app(argc, argv);
    QTemporaryDir root;
    CCalyxaApp::Options options;
    options.profileFile = root.filePath(QStringLiteral("profile.ini"));
    options.documentsFolder = root.filePath(QStringLiteral("Documents"));
    const QString folder = options.documentsFolder + QStringLiteral("/Calyxa for T610/Pictures/");
    QDir().mkpath(folder);
    // The loop writes 500 pictures, each 160 × 120 with a number drawn in the middle. The
    // zero-padded names, p000.jpg to p499.jpg, sort in number order; for example, i = 7 gives
    // p007.jpg.
    for (int i = 0; i < 500; ++i) {
        QImage image(160, 120, QImage::Format_RGB32);
        // The hue steps 7 degrees per picture: i = 52 gives 364 % 360 = 4.
        image.fill(QColor::fromHsv(i * 7 % 360, 160, 200));
        QPainter(&image).drawText(image.rect(), Qt::AlignCenter, QString::number(i));
        image.save(folder + QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
    }
    CCalyxaApp calyxa;
    if (!calyxa.InitInstance(options)) return 1;
    QWebEnginePage* page = calyxa.Frame().MainView()->page();
    const QString ready = QStringLiteral(
        "(function(){var f=window.frames['view'];return !!(f&&f.document&&f.document.readyState=='complete'&&f.document.getElementById('i1'));})()");
    if (!WaitUntil([&] { return RunJs(page, ready).toBool(); }, 60000)) return 2;
    // A main view that holds 4 × 4 thumbnails.
    calyxa.Frame().resize(calyxa.Frame().width() - calyxa.Frame().MainView()->width() + 48 + 4 * 130 + 60,
                          calyxa.Frame().height() - calyxa.Frame().MainView()->height() + 70 + 4 * 130 + 60);
    // Lets the resize take effect before the first click.
    QApplication::processEvents();
    // Counts the thumbnails under td.pic. It returns 0 while any of them is not yet loaded or
    // decoded to a nonzero width.
    const QString shown = QStringLiteral(
        "(function(){var f=window.frames['view'];if(!f||f.calyxaOld||!f.document||f.document.readyState!='complete')return 0;"
        "var i=f.document.querySelectorAll('td.pic img');for(var k=0;k<i.length;k++)if(!i[k].complete||!i[k].naturalWidth)return 0;"
        "return i.length;})()");
    std::vector<double> times;
    int count = 0;
    for (int run = 0; run < 7; ++run) {
        // Marks the old document so the previous run's grid cannot end the wait.
        RunJs(page, QStringLiteral("window.frames['view'].calyxaOld=1"));
        QElapsedTimer t;
        t.start();
        {
            CBusyState::Scope busy(calyxa.Doc().Session().Busy());
            calyxa.Doc().DispatchLink("logo/index=0", "");
        }
        // count keeps the thumbnail count of the last run for the report.
        if (!WaitUntil([&] { return (count = RunJs(page, shown).toInt()) > 0; }, 60000)) return 3;
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The cast relies on the logo module being a CLogoPage.
    const GridSize& grid = static_cast<CLogoPage&>(*calyxa.Doc().Module(kModuleLogo)).Grid();
    // With seven runs the median is index 3.
    const double median = times[times.size() / 2];
    std::printf("page of %d thumbnails (grid %d x %d) from 500 pictures, click to decoded: %.1f ms median of 7 "
                "(best %.1f); goal < 300 ms: %s (%.2f of the goal)\n",
                count, grid.rows, grid.columns, median, times.front(), median < 300 ? "met" : "missed",
                median / 300.0);
    calyxa.ExitInstance();
    return 0;
}
