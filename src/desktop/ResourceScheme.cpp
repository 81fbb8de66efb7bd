#include "desktop/ResourceScheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "desktop/GbkText.h"
#include "desktop/PageBridge.h"
#include "desktop/PageRequestGuard.h"
#include "media/TunePlayer.h"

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
    // And one renderer process for all of them: the navigation bar and the main view would
    // otherwise each start their own at start-up. Other sites still get processes of their own.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--process-per-site")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.append(" --process-per-site").trimmed());
}

CResourceSchemeHandler::CResourceSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent)
{
    InitPageResources();
}

namespace {
bool ReadResource(const QString& name, QByteArray& data, QByteArray& contentType)
{
    static const struct { const char* ext; const char* type; } kTypes[] = {
        {"html", "text/html;charset=utf-8"}, {"css", "text/css;charset=utf-8"},
        {"js", "application/javascript;charset=utf-8"}, {"svg", "image/svg+xml"},
        {"gif", "image/gif"}, {"png", "image/png"}, {"bmp", "image/bmp"},
    };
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
} // namespace

// A page goes out with its own style sheets and scripts written into it: the engine runs them as
// it parses the page, where it would otherwise ask for each only once the page had arrived (one
// more trip through the browser before the first page shows). The resource files stay as they are.
QByteArray CResourceSchemeHandler::InlineOwnResources(const QByteArray& html, const Reader& read)
{
    static const QRegularExpression kLink(QStringLiteral("<link rel=\"stylesheet\" href=\"(\\d+)\">"));
    static const QRegularExpression kScript(QStringLiteral("<script src=\"(\\d+)\"></script>"));
    QString page = QString::fromUtf8(html);
    auto inlineAll = [&](const QRegularExpression& tag, const char* type, const char* element,
                         std::initializer_list<const char*> unsafe) {
        QString out;
        qsizetype from = 0;
        for (auto it = tag.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QByteArray data, contentType;
            if (!read(m.captured(1), data, contentType) || !contentType.startsWith(type)) continue;
            const QString text = QString::fromUtf8(data);
            bool safe = true;
            for (const char* u : unsafe) safe = safe && !text.contains(QLatin1String(u), Qt::CaseInsensitive);
            if (!safe) continue;
            out += QStringView(page).mid(from, m.capturedStart() - from);
            const QLatin1String name(element);
            out += QLatin1Char('<') + name + QLatin1String(">\n") + text + QLatin1String("</") + name + QLatin1Char('>');
            from = m.capturedEnd();
        }
        out += QStringView(page).mid(from);
        page = out;
    };
    // A text that would end its element early (or, in a script, start a comment the parser
    // treats specially) stays a link.
    inlineAll(kLink, "text/css", "style", {"</style"});
    inlineAll(kScript, "application/javascript", "script", {"</script", "<!--"});
    return page.toUtf8();
}

bool CResourceSchemeHandler::LoadResource(const QString& name, QByteArray& data, QByteArray& contentType)
{
    // Each resource is read (and an HTML page put together) once: they are compiled in and never
    // change, and every reply shares these bytes.
    struct Resource {
        QByteArray data, type;
    };
    static QHash<QString, Resource> cache;
    bool number = false;
    name.toInt(&number);
    if (!number) return false;
    auto it = cache.constFind(name);
    if (it == cache.constEnd()) {
        Resource r;
        if (!ReadResource(name, r.data, r.type)) return false;
        if (r.type.startsWith("text/html")) r.data = InlineOwnResources(r.data, ReadResource);
        it = cache.insert(name, r);
    }
    data = it->data;
    contentType = it->type;
    return true;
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

    if (name == QLatin1String("q") || name == QLatin1String("link") || name == QLatin1String("tune")) {
        // Only our own pages reach the modules: a web page shown in a view has another origin.
        if (job->initiator().scheme() != QLatin1String("res")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QUrlQuery query(url);
        if (name == QLatin1String("q")) {
            replyWith("application/json;charset=utf-8", CPageBridge::Instance().AnswerQuery(query));
        } else if (name == QLatin1String("tune")) {
            // The navigation bar's pS: the player starts after this request has its answer, so a
            // message about a missing player never holds the page's request open.
            const std::string tune = ToGbk(query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded));
            QTimer::singleShot(0, [tune] { PlayTuneAt(tune); });
            replyWith("text/plain", QByteArray());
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
    if (name == QLatin1String("340")) data = WithContentHead(data);
    replyWith(type, data);
}

// The content page goes out with the values its head would ask for and its body script: the first
// page shows without three more trips through the browser and this thread.
QByteArray CResourceSchemeHandler::WithContentHead(const QByteArray& page)
{
    const qsizetype at = page.indexOf("</head>");
    if (at < 0) return page;
    const QByteArray head = CPageBridge::Instance().ContentHeadScript([](int number, QByteArray& text) {
        QByteArray type;
        return LoadResource(QString::number(number), text, type) && type.startsWith("application/javascript");
    });
    if (head.isEmpty()) return page;
    QByteArray out = page;
    return out.insert(at, head);
}
