#pragma once
// The main window's size and position between runs: the profile entry Settings/WindowPlacement,
// "left,top,width,height,maximised" of the restored (normal) window.
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

struct WindowPlacement {
    QRect normal;
    bool maximised = false;

    QString ToText() const;
    // Nothing for a malformed text or a window smaller than kMinimum.
    static std::optional<WindowPlacement> FromText(const QString& text);
    static constexpr int kMinimumWidth = 320;
    static constexpr int kMinimumHeight = 240;
};

// The placement the profile holds, when it is well formed and the window would be on a screen.
std::optional<WindowPlacement> StoredWindowPlacement();
// Writes the window's current placement into the profile.
void StoreWindowPlacement(const QWidget& window);
