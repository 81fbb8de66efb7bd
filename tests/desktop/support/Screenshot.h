#pragma once
// Screenshots of the desktop tests, under the build's screenshots folder.
#include <QString>

class QWidget;

// The window as the X server shows it (the web views' own surfaces included); the file's path.
QString SaveScreenshot(QWidget* window, const QString& name);
// The part of the window that a child widget covers.
QString SaveScreenshotOf(QWidget* window, QWidget* part, const QString& name);
