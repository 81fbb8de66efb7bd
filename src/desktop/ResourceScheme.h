#pragma once
// The res: scheme: the page resources compiled into the executable, plus the two requests of the
// page bridge (the value query and the link post), which only our own res: pages may make.
#include <QWebEngineUrlSchemeHandler>
#include <functional>

// Registers the scheme with the engine; must run before the QApplication exists.
void RegisterResourceScheme();

class CResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit CResourceSchemeHandler(QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The bytes and content type of page resource n ("300", "311" ...) as served (an HTML page
    // with its own style sheets and scripts inside); false when there is none.
    static bool LoadResource(const QString& name, QByteArray& data, QByteArray& contentType);

    // An HTML page with each `<link rel="stylesheet" href="n">` and `<script src="n"></script>`
    // of a resource that read() finds written into it, unless its text could end the element early.
    using Reader = std::function<bool(const QString& name, QByteArray& data, QByteArray& contentType)>;
    static QByteArray InlineOwnResources(const QByteArray& html, const Reader& read);

    // The content page 340 as served now: with the bridge's head script before its </head>.
    static QByteArray WithContentHead(const QByteArray& page);
};
