#include "desktop/ResourceScheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "desktop/PageBridge.h"
#include "desktop/PageRequestGuard.h"

static void InitPageResources() { Q_INIT_RESOURCE(pages); }

void RegisterResourceScheme()
{
    // Host syntax gives all our pages one origin (res://<first folder of the executable path>),
    // so the frameset's frames may call each other's scripts and the bridge requests are same-origin.
    QWebEngineUrlScheme res("res");
    res.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    res.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                 QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                 QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(res);
}

CResourceSchemeHandler::CResourceSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent)
{
    InitPageResources();
}

bool CResourceSchemeHandler::LoadResource(const QString& name, QByteArray& data, QByteArray& contentType)
{
    static const struct { const char* ext; const char* type; } kTypes[] = {
        {"html", "text/html;charset=utf-8"}, {"css", "text/css;charset=utf-8"},
        {"js", "application/javascript;charset=utf-8"}, {"svg", "image/svg+xml"},
        {"gif", "image/gif"}, {"png", "image/png"}, {"bmp", "image/bmp"},
    };
    bool number = false;
    name.toInt(&number);
    if (!number) return false;
    for (const auto& t : kTypes) {
        QFile f(QStringLiteral(":/pages/%1.%2").arg(name, QLatin1String(t.ext)));
        if (f.open(QIODevice::ReadOnly)) {
            data = f.readAll();
            contentType = t.type;
            return true;
        }
    }
    return false;
}

void CResourceSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    const QString name = url.path().section(QLatin1Char('/'), -1);
    auto replyWith = [job](const QByteArray& type, const QByteArray& body) {
        auto* buffer = new QBuffer(job);
        buffer->setData(body);
        job->reply(type, buffer);
    };

    if (name == QLatin1String("q") || name == QLatin1String("link")) {
        // Only our own pages reach the modules: a web page shown in a view has another origin.
        if (job->initiator().scheme() != QLatin1String("res")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QUrlQuery query(url);
        if (name == QLatin1String("q")) {
            replyWith("application/json;charset=utf-8", CPageBridge::Instance().AnswerQuery(query));
        } else {
            CPageBridge::Instance().PostLink(query);
            replyWith("text/plain", QByteArray());
        }
        return;
    }

    // Our resources go to our own pages and the application's own loads only.
    if (!CPageRequestGuard::Allows(url, job->initiator())) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QByteArray data, type;
    if (!LoadResource(name, data, type)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    replyWith(type, data);
}
