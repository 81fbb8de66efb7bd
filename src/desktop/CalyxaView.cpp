/*
 * Drives the main web view: it keeps back and forward availability in step with the page's
 * actions, refreshes by reloading only the content frame while a res: page is shown, sorts links
 * by scheme and file extension, and on a resize lets the current module decide whether the
 * frameset loads again.
 */
#include "desktop/CalyxaView.h"

#include <QAction>
#include <QResizeEvent>

#include <QJsonArray>
#include <QJsonDocument>

#include "desktop/GbkText.h"
#include "shell/CalyxaDoc.h"
#include "shell/ResourceUrl.h"

CCalyxaView::CCalyxaView(QWidget* parent) : CHtmlView(PageView::Main, parent) { PageInstalled(); }

void CCalyxaView::PageInstalled()
{
    // The flags are read now because QAction::changed reports only later changes; the connections
    // then keep them current.
    QAction* back = pageAction(QWebEnginePage::Back);
    QAction* forward = pageAction(QWebEnginePage::Forward);
    m_back = back->isEnabled();
    m_forward = forward->isEnabled();
    connect(back, &QAction::changed, this, [this, back] { m_back = back->isEnabled(); });
    connect(forward, &QAction::changed, this, [this, forward] { m_forward = forward->isEnabled(); });
}

void CCalyxaView::InitialUpdate() { Update(); }

void CCalyxaView::Update()
{
    // A page outside the res: scheme (compared without case) is left, and the whole frameset 300
    // is loaded instead.
    if (url().scheme().compare(QLatin1String("res"), Qt::CaseInsensitive) != 0) {
        LeaveWebPage();
        NavigateToResource(300);
        return;
    }
    // Only the content frame is loaded again; while the frameset is still coming up (no frame
    // "view" yet) the frameset is loaded once more, which shows the current module as well.
    auto quoted = [](int n) {
        // A one-element JSON array, compacted and stripped of its brackets, leaves a quoted and
        // escaped JavaScript string: a"b comes out as "a\"b", so a quote or backslash in the URL
        // cannot break the script.
        return QString::fromUtf8(QJsonDocument(QJsonArray{FromGbk(ResourceUrl(n))}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    page()->runJavaScript(QStringLiteral("(function(){var f=window.frames['view'];if(f)f.location.href=%1;else location.href=%2;})()")
                              .arg(quoted(340), quoted(300)));
}

CHtmlView::LinkAction CCalyxaView::Classify(const QString& url) const
{
    const QString scheme = SchemeOf(url);
    if (scheme == QLatin1String("app")) return LinkAction::Dispatch;
    if (scheme == QLatin1String("ie")) return LinkAction::Browser;
    QString path = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    path = path.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const QString ext = path.contains(QLatin1Char('.')) ? path.section(QLatin1Char('.'), -1).toLower() : QString();
    if (ext == QLatin1String("mid") || ext == QLatin1String("midi")) return LinkAction::Midi;
    return LinkAction::Navigate;
}

void CCalyxaView::resizeEvent(QResizeEvent* event)
{
    CHtmlView::resizeEvent(event);
    CCalyxaDoc* doc = Doc();
    // The module's resize handler runs inside a busy scope, and true from it reloads the frameset.
    if (!doc || doc->Session().IsBusy()) return;
    CBusyState::Scope busy(doc->Session().Busy());
    if (doc->Current()->OnViewResize()) NavigateToResource(300);
}
