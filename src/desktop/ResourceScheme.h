#pragma once
// The res: scheme: the page resources compiled into the executable, plus the two requests of the
// page bridge (the value query and the link post), which only our own res: pages may make.
#include <QWebEngineUrlSchemeHandler>

// Registers the scheme with the engine; must run before the QApplication exists.
void RegisterResourceScheme();

class CResourceSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    explicit CResourceSchemeHandler(QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The bytes and content type of page resource n ("300", "311" ...); false when there is none.
    static bool LoadResource(const QString& name, QByteArray& data, QByteArray& contentType);
};
