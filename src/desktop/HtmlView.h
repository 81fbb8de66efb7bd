#pragma once
// The base of the two page views: a Qt WebEngine view with the before-navigate rules for the links
// of our own pages, the engine's navigations held to web addresses, new windows that reach nothing,
// and the host's context menu.
//
// Who may do what is decided per request, by where the request came from, never by the address
// the view shows (that says res: as soon as our page starts loading, while a web page's script
// may still run):
//   - app://, upload: and ie:// links are followed only when the application asks (a command, a
//     module's NavigateMain) or when one of our own pages posts them through the page bridge on a
//     click (the res: handler checks that request's initiator);
//   - a navigation the engine asks about (a web page's link, location, form or window) goes ahead
//     for web addresses only; app:, ie:, upload:, qrc: and every unknown scheme go nowhere;
//   - a window a page opens shows nothing itself: its first address replaces the view's web page
//     (never our own page), and it ends then or when the view leaves the page that opened it; a
//     view has one such window at a time.
#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "host/Host.h"

class CCalyxaDoc;

class CHtmlView : public QWebEngineView {
    Q_OBJECT
public:
    enum class LinkAction { Navigate, Dispatch, Browser, Midi, Upload };

    CHtmlView(PageView kind, QWidget* parent);
    PageView Kind() const { return m_kind; }

    // Loads page resource n, into the named frame when one is given (false: no such frame known yet).
    bool NavigateToResource(int number, const QString& frame = QString());
    // Runs the page script function (in the content frame "view" when the page has frames) and
    // returns at once; false when the name is not a script name.
    bool CallScript(const std::string& function, const std::vector<ScriptArg>& args);

    // The before-navigate rules for a link of our own (posted by our page, or from the application):
    // true when the link was taken over rather than loaded.
    bool BeforeNavigate(const QString& url, const QByteArray& form);
    // Copies the selection as plain text only (Ctrl+C and the context menu's 拷贝).
    void Copy();
    // A request of the application itself (a frame command), whatever page is shown.
    void DispatchCommand(const QString& url);
    virtual LinkAction Classify(const QString& url) const = 0;
    CCalyxaDoc* Doc() const;
    // True when the view shows one of our own pages.
    bool ShowsOwnPage() const;
    // Ends the web page shown, with its scripts and windows, at once rather than when the next page
    // commits: a page that navigates itself in a loop would otherwise keep the view from leaving it.
    // The view starts a new history.
    void LeaveWebPage();
    // Counts the documents the view has started to load; a window opened by one page is tied to it.
    quint64 Generation() const { return m_generation; }
    void NextGeneration() { ++m_generation; }

    // True once for a click (or Enter, Space) of the user in this view in the last moments: a tune
    // link opens its menu only on the user's own click, never on a page's script navigating.
    bool TakeUserActivation();

    static QString CutAtCode1(const QString& url);
    static QString SchemeOf(const QString& url);
    // The schemes the engine may load: the web, our own res: pages and the engine's own.
    static bool IsLoadableScheme(const QString& scheme);

signals:
    void statusTextChanged(const QString& text);
    void linkFollowed(); // an app:// link of this view is about to be dispatched

protected:
    virtual void Execute(LinkAction action, const QString& url, const QByteArray& form);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Called when the view has a new page (at its start and after LeaveWebPage).
    virtual void PageInstalled() {}

private:
    void InstallPage();

    PageView m_kind;
    quint64 m_generation = 0;
    QElapsedTimer m_userActivation; // the user's last click or key in the view, until taken
};

class CHtmlPage : public QWebEnginePage {
    Q_OBJECT
public:
    CHtmlPage(CHtmlView* view, QWebEngineProfile* profile);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    CHtmlView* m_view;
    QPointer<QWebEnginePage> m_popup; // the window this page opened, while it lasts
};

// A window that a page of a view opened. It loads nothing and reaches nothing; see CHtmlView.
class CPopupPage : public QWebEnginePage {
    Q_OBJECT
public:
    CPopupPage(CHtmlView* view, QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QPointer<CHtmlView> m_view;
    quint64 m_generation;
    bool m_handed = false;
};

// The one profile of the pages, with the res: handler installed.
QWebEngineProfile* PageProfile();
