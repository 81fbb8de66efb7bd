/*
 * Turns the main window's normal rectangle and maximised flag into a comma text and back; the text
 * goes through the profile in GBK. StoredWindowPlacement parses it and then checks it against the
 * current screens. StoreWindowPlacement takes normalGeometry when maximised, so the restored size
 * survives.
 */
#include "desktop/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "desktop/GbkText.h"
#include "host/Settings.h"

QString WindowPlacement::ToText() const
{
    // For example "100,50,800,600,1".
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(normal.x())
        .arg(normal.y())
        .arg(normal.width())
        .arg(normal.height())
        .arg(maximised ? 1 : 0);
}

std::optional<WindowPlacement> WindowPlacement::FromText(const QString& text)
{
    // Exactly five fields: "1,2,3,4" and "1,2,3,4,5,6" are both rejected.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 5) return std::nullopt;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        // trimmed() lets spaces surround each number.
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Width and height must lie between 320 × 240 and 20000. For example, "0,0,300,400,0" is
    // rejected because its width is below 320.
    if (v[2] < kMinimumWidth || v[3] < kMinimumHeight || v[2] > 20000 || v[3] > 20000) return std::nullopt;
    if (v[4] != 0 && v[4] != 1) return std::nullopt;
    return WindowPlacement{QRect(v[0], v[1], v[2], v[3]), v[4] == 1};
}

std::optional<WindowPlacement> StoredWindowPlacement()
{
    const auto placement = WindowPlacement::FromText(FromGbk(Settings::WindowPlacement()));
    if (!placement) return std::nullopt;
    // A window left on a screen that is gone opens where a new one would.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(placement->normal);
        // At least 100 × 50 pixels must fall on some screen's available area. A window at x 1900,
        // 800 wide, on a lone 1920-pixel screen shows only 20 pixels and is dropped.
        if (shown.width() >= 100 && shown.height() >= 50) return placement;
    }
    return std::nullopt;
}

void StoreWindowPlacement(const QWidget& window)
{
    const bool maximised = window.isMaximized();
    const WindowPlacement placement{maximised ? window.normalGeometry() : window.geometry(), maximised};
    // isValid() needs a positive width and height.
    if (!placement.normal.isValid()) return;
    Settings::SetWindowPlacement(ToGbk(placement.ToText()));
}
