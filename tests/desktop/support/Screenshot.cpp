#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWebEngineView>
#include <QWidget>

#include "DesktopWait.h"
#include "PageScript.h"

namespace {
QString ShotPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(CALYXA_SCREENSHOT_DIR));
    return QStringLiteral(CALYXA_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}

// A page that has just loaded is drawn a little later: each shown web view of the window has
// produced two frames, and the window has taken them in, before the picture is taken. A waited-for
// condition tells only that the page's document is there, not that it is on the screen.
void WaitUntilPainted(QWidget* window)
{
    QList<QWebEngineView*> views = window->findChildren<QWebEngineView*>();
    if (auto* view = qobject_cast<QWebEngineView*>(window)) views.append(view);
    for (QWebEngineView* view : views) {
        if (!view->isVisible()) continue;
        RunJs(view, QStringLiteral("window.__calyxaPainted=0;requestAnimationFrame(function(){"
                                   "requestAnimationFrame(function(){window.__calyxaPainted=1;});});0"));
        WaitUntil([view] { return RunJs(view, QStringLiteral("window.__calyxaPainted")).toInt() == 1; }, 3000);
    }
    Pause(50);
}
} // namespace

QString SaveScreenshot(QWidget* window, const QString& name)
{
    WaitUntilPainted(window);
    const QString path = ShotPath(name);
    window->screen()->grabWindow(window->winId()).save(path);
    return path;
}

QString SaveScreenshotOf(QWidget* window, QWidget* part, const QString& name)
{
    WaitUntilPainted(window);
    const QString path = ShotPath(name);
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    shot.copy(QRect(part->mapTo(window, QPoint(0, 0)), part->size())).save(path);
    return path;
}
