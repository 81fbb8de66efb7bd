#pragma once
// Every request of the pages' profile passes here: qrc: (the engine's view of the resources compiled
// into the program) is refused to all pages, since ours are served under res:; res: is refused to
// any document that is not one of our own pages.
#include <QWebEngineUrlRequestInterceptor>

class CPageRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // The rule itself: a request for url made by a document of initiator (empty: the application).
    static bool Allows(const QUrl& url, const QUrl& initiator);
};
