#pragma once
// Scripts run in a view's page, their value waited for in the event loop.
#include <QString>
#include <QVariant>

class QWebEngineView;

// Runs the script in the view's main frame; its value, or an invalid one when none came in time.
QVariant RunJs(QWebEngineView* view, const QString& script, int timeoutMs = 10000);
// The value of an expression over the content frame (w its window, d its document); null while the
// frame is missing or still loading.
QVariant InContentFrame(QWebEngineView* view, const QString& expression, int timeoutMs = 10000);
// The content frame's text; empty while it loads.
QString ContentFrameText(QWebEngineView* view);
// Waits until the view's page has been shown with content: the engine drops the input that comes
// before, as a user could not have aimed at what was not on the screen yet.
bool WaitPainted(QWebEngineView* view, int timeoutMs = 10000);
