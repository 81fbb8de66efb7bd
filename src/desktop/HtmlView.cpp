#include "desktop/HtmlView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <cstdio>
#include <memory>

#include "desktop/GbkText.h"
#include "desktop/PageBridge.h"
#include "desktop/PageRequestGuard.h"
#include "desktop/ResourceScheme.h"
#include "shell/CalyxaDoc.h"
#include "shell/ResourceUrl.h"

QWebEngineProfile* PageProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = QWebEngineProfile::defaultProfile();
        p->installUrlSchemeHandler("res", new CResourceSchemeHandler(p));
        p->setUrlRequestInterceptor(new CPageRequestGuard(p));
        // A link of a scheme the engine does not know is never handed to the desktop.
        p->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        return p;
    }();
    return profile;
}

CHtmlView::CHtmlView(PageView kind, QWidget* parent) : QWebEngineView(parent), m_kind(kind)
{
    InstallPage();
    setAcceptDrops(false);
    CPageBridge::Instance().SetView(kind, this);
    // The page's own widget (the engine makes it, and anew with each page) gets the user's input.
    qApp->installEventFilter(this);
}

bool CHtmlView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease || type == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool mine = widget && (widget == this || isAncestorOf(widget));
        bool activates = type == QEvent::MouseButtonRelease;
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        // Only input the system delivered (a page cannot make these), and only in this view.
        if (mine && activates && event->spontaneous()) m_userActivation.start();
    }
    return QWebEngineView::eventFilter(watched, event);
}

bool CHtmlView::TakeUserActivation()
{
    // The link's navigation follows the click at once; a later one is the page's own doing.
    const bool recent = m_userActivation.isValid() && m_userActivation.elapsed() < 1500;
    m_userActivation.invalidate();
    return recent;
}

void CHtmlView::InstallPage()
{
    setPage(new CHtmlPage(this, PageProfile())); // the page it replaces was the view's and goes
    connect(page(), &QWebEnginePage::loadStarted, this, [this] { NextGeneration(); });
    connect(page(), &QWebEnginePage::linkHovered, this, [this](const QString& url) { emit statusTextChanged(url); });
    NextGeneration();
    PageInstalled();
}

void CHtmlView::LeaveWebPage()
{
    if (!ShowsOwnPage() && !page()->url().isEmpty()) InstallPage();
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
    for (const ScriptArg& a : args) list.append(CPageBridge::ScriptArgToJson(a));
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

bool CHtmlView::IsLoadableScheme(const QString& scheme)
{
    static const char* const kSchemes[] = {"http", "https", "res", "file", "about", "data", "blob"};
    for (const char* s : kSchemes)
        if (scheme.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool CHtmlView::BeforeNavigate(const QString& rawUrl, const QByteArray& form)
{
    const QString url = CutAtCode1(rawUrl);
    const LinkAction action = Classify(url);
    if (action == LinkAction::Navigate) return false;
    Execute(action, url, form);
    return true;
}

void CHtmlView::DispatchCommand(const QString& url) { Execute(Classify(url), url, QByteArray()); }

// Only links of our own get here (see the header): the page bridge, commands, NavigateMain.
void CHtmlView::Execute(LinkAction action, const QString& url, const QByteArray& form)
{
    CCalyxaDoc* doc = Doc();
    switch (action) {
    case LinkAction::Navigate:
        load(QUrl(url));
        break;
    case LinkAction::Dispatch: {
        // A click while an operation runs is dropped; the user clicks again when it has ended.
        if (!doc || doc->Session().IsBusy()) return;
        emit linkFollowed();
        {
            CBusyState::Scope busy(doc->Session().Busy());
            // "app://info/connect": the scheme, its colon and two more characters are skipped.
            const QString request = url.mid(SchemeOf(url).size() + 3);
            doc->DispatchLink(ToGbk(request), std::string(form.constData(), static_cast<size_t>(form.size())));
        }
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
        if (!doc || doc->Session().IsBusy()) return;
        CBusyState::Scope busy(doc->Session().Busy());
        const std::string text = ToGbk(url.mid(url.indexOf(QLatin1Char(':')) + 1));
        doc->Module(kModuleRingtone)->RunTask(reinterpret_cast<intptr_t>(text.c_str()));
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
    if (menu.exec(event->globalPos()) == copy) Copy();
}

void CHtmlView::Copy()
{
    // The engine puts HTML and other formats on the clipboard; keep only the plain text.
    QClipboard* clipboard = QApplication::clipboard();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(clipboard, &QClipboard::dataChanged, this, [clipboard, connection] {
        QObject::disconnect(*connection);
        const QString text = clipboard->mimeData() ? clipboard->mimeData()->text() : QString();
        clipboard->clear();
        if (!text.isEmpty()) clipboard->setText(text);
    });
    triggerPageAction(QWebEnginePage::Copy);
}

CHtmlPage::CHtmlPage(CHtmlView* view, QWebEngineProfile* profile) : QWebEnginePage(profile, view), m_view(view) {}

// The engine's navigations: a web page's links, location, forms and windows, and our own frames.
// None of them is a link of ours, whatever the view shows now (see the header).
bool CHtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(isMainFrame);
    const QString text = CHtmlView::CutAtCode1(url.toString(QUrl::FullyEncoded));
    const CHtmlView::LinkAction action = m_view->Classify(text);
    if (action == CHtmlView::LinkAction::Midi) {
        // A catalogue's tune is played rather than loaded, on the user's click on its link only: a
        // script's navigation (or its click() on a link) opens no menu and loads nothing.
        if (type != NavigationTypeLinkClicked || !m_view->TakeUserActivation()) return false;
        QPointer<CHtmlView> view(m_view);
        QTimer::singleShot(0, m_view, [view, text] {
            // The address arrives percent-encoded (UTF-8); the document takes the name as core text.
            if (view && view->Doc()) view->Doc()->PlayMidi(ToGbk(QUrl(text).toString()));
        });
        return false;
    }
    return action == CHtmlView::LinkAction::Navigate && CHtmlView::IsLoadableScheme(url.scheme());
}

QWebEnginePage* CHtmlPage::createWindow(WebWindowType)
{
    // One window at a time: a page opening windows in a loop gets no more until the one it has ends.
    if (m_popup) return nullptr;
    m_popup = new CPopupPage(m_view, profile(), this);
    return m_popup;
}

CPopupPage::CPopupPage(CHtmlView* view, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), m_view(view), m_generation(view->Generation())
{
    // The window ends when the view leaves the page that opened it.
    connect(view->page(), &QWebEnginePage::loadStarted, this, &QObject::deleteLater);
}

bool CPopupPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (m_handed || !isMainFrame) return false;
    m_handed = true;
    QPointer<CHtmlView> view(m_view);
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, view, url, generation] {
        // A web address replaces a web page only; our own pages open each other.
        const QString text = CHtmlView::CutAtCode1(url.toString(QUrl::FullyEncoded));
        const bool own = url.scheme() == QLatin1String("res");
        if (view && view->Generation() == generation && (own || !view->ShowsOwnPage()) &&
            view->Classify(text) == CHtmlView::LinkAction::Navigate && CHtmlView::IsLoadableScheme(url.scheme()))
            view->load(url);
        deleteLater();
    });
    return false;
}

void CHtmlPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                         const QString& source)
{
    if (qEnvironmentVariableIsSet("CALYXA_PAGE_LOG"))
        std::fprintf(stderr, "page: %s:%d: %s\n", qPrintable(source), line, qPrintable(message));
}
