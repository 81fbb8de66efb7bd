#pragma once
// The base of the two page views: a Qt WebEngine view whose page hands link clicks to the view's
// before-navigate rules, keeps new-window requests in the view and shows the host's context menu.
#include <QByteArray>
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

    // The before-navigate rules: true when the navigation was taken over (cancelled).
    bool BeforeNavigate(const QString& url, const QByteArray& form);
    // The same for a request of the application itself (a frame command), whatever page is shown.
    void DispatchCommand(const QString& url);
    virtual LinkAction Classify(const QString& url) const = 0;
    // True when link clicks in the page now shown may reach the document.
    bool ShowsOwnPage() const;

    static QString CutAtCode1(const QString& url);
    static QString SchemeOf(const QString& url);

signals:
    void statusTextChanged(const QString& text);
    void linkFollowed(); // an app:// link of this view is about to be dispatched

protected:
    virtual void Execute(LinkAction action, const QString& url, const QByteArray& form, bool trusted = false);
    void contextMenuEvent(QContextMenuEvent* event) override;
    CCalyxaDoc* Doc() const;

private:
    PageView m_kind;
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
};

// The one profile of the pages, with the res: handler installed.
QWebEngineProfile* PageProfile();
