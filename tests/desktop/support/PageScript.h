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
