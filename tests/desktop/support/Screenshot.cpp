#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {
QString ShotPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(CALYXA_SCREENSHOT_DIR));
    return QStringLiteral(CALYXA_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
}
} // namespace

QString SaveScreenshot(QWidget* window, const QString& name)
{
    const QString path = ShotPath(name);
    window->screen()->grabWindow(window->winId()).save(path);
    return path;
}

QString SaveScreenshotOf(QWidget* window, QWidget* part, const QString& name)
{
    const QString path = ShotPath(name);
    const QPixmap shot = window->screen()->grabWindow(window->winId());
    shot.copy(QRect(part->mapTo(window, QPoint(0, 0)), part->size())).save(path);
    return path;
}
