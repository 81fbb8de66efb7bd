#include "desktop/HtmlView.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <cstdio>

#include "desktop/GbkText.h"
#include "desktop/PageBridge.h"
#include "desktop/ResourceScheme.h"
#include "shell/CalyxaDoc.h"
#include "shell/ResourceUrl.h"

QWebEngineProfile* PageProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = QWebEngineProfile::defaultProfile();
        p->installUrlSchemeHandler("res", new CResourceSchemeHandler(p));
        return p;
    }();
    return profile;
}

CHtmlView::CHtmlView(PageView kind, QWidget* parent) : QWebEngineView(parent), m_kind(kind)
{
    setPage(new CHtmlPage(this, PageProfile()));
    setAcceptDrops(false);
    CPageBridge::Instance().SetView(kind, this);
    connect(page(), &QWebEnginePage::linkHovered, this, [this](const QString& url) { emit statusTextChanged(url); });
}

CCalyxaDoc* CHtmlView::Doc() const { return CPageBridge::Instance().Document(); }

bool CHtmlView::NavigateToResource(int number, const QString& frame)
{
    const QString url = FromGbk(ResourceUrl(number));
    if (frame.isEmpty()) {
        load(QUrl(url));
        return true;
    }
    // The named frame of the page now shown; nothing when the page has no such frame.
    const QString js = QStringLiteral("(function(u){var f=window.frames[%1];if(f)f.location.href=u;})(%2)")
                           .arg(QString::fromUtf8(QJsonDocument(QJsonArray{frame}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
                                QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
    page()->runJavaScript(js);
    return true;
}

bool CHtmlView::CallScript(const std::string& function, const std::vector<ScriptArg>& args)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    const QString fn = FromGbk(function);
    if (!name.match(fn).hasMatch()) return false;
    QJsonArray list;
    for (const ScriptArg& a : args)
        list.append(a.kind == ScriptArg::Kind::Int ? QJsonValue(static_cast<int>(a.number)) : QJsonValue(FromGbk(a.text)));
    const QString js =
        QStringLiteral("(function(a){var w=window.frames.length?window.frames['view']:window;"
                       "if(!w)return;var f=w['%1'];if(typeof f==='function')f.apply(w,a);})(%2)")
            .arg(fn, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    page()->runJavaScript(js);
    return true;
}

QString CHtmlView::CutAtCode1(const QString& url)
{
    const qsizetype at = url.indexOf(QChar(1));
    return at < 0 ? url : url.left(at);
}

QString CHtmlView::SchemeOf(const QString& url)
{
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    return (colon < 0 ? url : url.left(colon)).toLower();
}

bool CHtmlView::ShowsOwnPage() const
{
    return page()->url().scheme() == QLatin1String("res");
}

bool CHtmlView::BeforeNavigate(const QString& rawUrl, const QByteArray& form)
{
    const QString url = CutAtCode1(rawUrl);
    const LinkAction action = Classify(url);
    if (action == LinkAction::Navigate) return false;
    Execute(action, url, form);
    return true;
}

void CHtmlView::DispatchCommand(const QString& url) { Execute(Classify(url), url, QByteArray(), true); }

void CHtmlView::Execute(LinkAction action, const QString& url, const QByteArray& form, bool trusted)
{
    CCalyxaDoc* doc = Doc();
    switch (action) {
    case LinkAction::Navigate:
        load(QUrl(url));
        break;
    case LinkAction::Dispatch: {
        // A click while an operation runs is dropped; the user clicks again when it has ended.
        if (g_busy || !doc || !(trusted || ShowsOwnPage())) return;
        emit linkFollowed();
        g_busy = 1;
        // "app://info/connect": the scheme, its colon and two more characters are skipped.
        const QString request = url.mid(SchemeOf(url).size() + 3);
        doc->DispatchLink(ToGbk(request), std::string(form.constData(), static_cast<size_t>(form.size())));
        g_busy = 0;
        // The navigation bar marks the page now shown, whichever view the request came from.
        if (CHtmlView* nav = CPageBridge::Instance().View(PageView::Navbar))
            nav->CallScript("mark", {ScriptArg::Text(doc->Current()->GetKey())});
        break;
    }
    case LinkAction::Browser:
        // "ie://www.example.com/x" opens "http://www.example.com/x".
        TheHost().OpenInBrowser(ToGbk(QStringLiteral("http") + url.mid(2)));
        break;
    case LinkAction::Midi:
        // Decoded for the user (UTF-8 escapes become characters), so the core sees the name in its own text.
        if (doc) doc->PlayMidi(ToGbk(QUrl(url).toString()));
        break;
    case LinkAction::Upload: {
        if (g_busy || !doc || !(trusted || ShowsOwnPage())) return;
        g_busy = 1;
        const std::string text = ToGbk(url.mid(url.indexOf(QLatin1Char(':')) + 1));
        doc->Module(kModuleRingtone)->RunTask(reinterpret_cast<intptr_t>(text.c_str()));
        g_busy = 0;
        break;
    }
    }
}

void CHtmlView::contextMenuEvent(QContextMenuEvent* event)
{
    // The engine's own menu is never shown; the navigation bar shows none at all.
    event->accept();
    if (m_kind == PageView::Navbar) return;
    if (QWebEngineContextMenuRequest* request = lastContextMenuRequest()) {
        if (request->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage && Doc()) {
            ImageElement element;
            element.src = ToGbk(request->mediaUrl().toString());
            if (Doc()->OnImageContextMenu(element)) return;
        }
    }
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("拷贝(&C)"));
    if (menu.exec(event->globalPos()) == copy) triggerPageAction(QWebEnginePage::Copy);
}

CHtmlPage::CHtmlPage(CHtmlView* view, QWebEngineProfile* profile) : QWebEnginePage(profile, view), m_view(view) {}

bool CHtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    Q_UNUSED(isMainFrame);
    const QString text = CHtmlView::CutAtCode1(url.toString(QUrl::FullyEncoded));
    const CHtmlView::LinkAction action = m_view->Classify(text);
    if (action == CHtmlView::LinkAction::Navigate) return true;
    // app:// and upload: requests reach the document only from our own pages; the page script
    // normally posts them through the bridge with the form, this is the path of plain navigations.
    const bool own = m_view->ShowsOwnPage();
    if ((action == CHtmlView::LinkAction::Dispatch || action == CHtmlView::LinkAction::Upload) && !own) return false;
    QPointer<CHtmlView> view(m_view);
    QTimer::singleShot(0, m_view, [view, text] {
        if (view) view->BeforeNavigate(text, QByteArray());
    });
    return false;
}

QWebEnginePage* CHtmlPage::createWindow(WebWindowType)
{
    // A page that asks for a new window gets this view: the first address of the new page is
    // loaded here and the helper page goes away.
    auto* helper = new QWebEnginePage(profile(), this);
    QPointer<CHtmlView> view(m_view);
    connect(helper, &QWebEnginePage::urlChanged, this, [helper, view](const QUrl& url) {
        if (view && !url.isEmpty()) {
            if (!view->BeforeNavigate(url.toString(QUrl::FullyEncoded), QByteArray())) view->load(url);
        }
        helper->deleteLater();
    });
    return helper;
}

void CHtmlPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                         const QString& source)
{
    if (qEnvironmentVariableIsSet("CALYXA_PAGE_LOG"))
        std::fprintf(stderr, "page: %s:%d: %s\n", qPrintable(source), line, qPrintable(message));
}
