/*
 * Runs scripts in a web view's page and holds the caller in a nested event loop until the engine's
 * callback brings the value or a timer ends the loop. InContentFrame wraps an expression so that
 * it runs over the frame named 'view', and the other helpers are built on these two.
 */
#include "PageScript.h"

#include "DesktopWait.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

QVariant RunJs(QWebEngineView* view, const QString& script, int timeoutMs)
{
    // The answer may come after the time is up; it then lands in state the callback shares.
    struct Answer {
        QVariant value;
        bool done = false;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    view->page()->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
        if (answer->loop) answer->loop->quit();
    });
    // If the value is already in, the loop is skipped. A quit that came before exec would not end
    // a later exec, so the whole timeout would run out.
    if (!answer->done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return answer->value;
}

QVariant InContentFrame(QWebEngineView* view, const QString& expression, int timeoutMs)
{
    return RunJs(view,
                 QStringLiteral("(function(){var w=window.frames['view'];if(!w||!w.document||w.document.readyState!='complete')"
                                "return null;var d=w.document;return (") +
                     expression + QStringLiteral(");})()"),
                 timeoutMs);
}

QString ContentFrameText(QWebEngineView* view)
{
    return InContentFrame(view, QStringLiteral("d.body ? d.body.innerText : ''")).toString();
}

bool WaitPainted(QWebEngineView* view, int timeoutMs)
{
    return WaitUntil([view] {
        return RunJs(view, QStringLiteral("performance.getEntriesByName('first-contentful-paint').length>0")).toBool();
    }, timeoutMs);
}
