/*
 * Carries data between the HTML pages and the document. AnswerQuery turns a page's query for one
 * value, a list or a rectangle of group/item values into compact JSON. ContentHeadScript builds
 * the head values into an inline script. While either runs, m_answering is set and
 * CollectScriptCall gathers into m_calls the script calls the document makes for the asking view;
 * AnswerQuery returns them under "c". PostLink re-encodes a form as a GBK post and hands it to the
 * named view on the next event-loop pass.
 */
#include "desktop/PageBridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "desktop/GbkText.h"
#include "desktop/HtmlView.h"
#include "shell/CalyxaDoc.h"
#include "shell/PageModule.h"

CPageBridge& CPageBridge::Instance()
{
    static CPageBridge bridge;
    return bridge;
}

void CPageBridge::SetView(PageView which, CHtmlView* view)
{
    (which == PageView::Main ? m_main : m_nav) = view;
}

CHtmlView* CPageBridge::View(PageView which) const
{
    return which == PageView::Main ? m_main.data() : m_nav.data();
}

// Text is a JSON string, which the page escapes; a module's own markup is {"h": markup}.
QJsonValue CPageBridge::TextToJson(const std::string& text, bool markup)
{
    if (!markup) return QJsonValue(FromGbk(text));
    QJsonObject o;
    o.insert(QStringLiteral("h"), FromGbk(text));
    return o;
}

QJsonValue CPageBridge::ScriptArgToJson(const ScriptArg& arg)
{
    if (arg.kind == ScriptArg::Kind::Int) return QJsonValue(static_cast<int>(arg.number));
    return TextToJson(arg.text, arg.kind == ScriptArg::Kind::Markup);
}

QJsonValue CPageBridge::VariantToJson(const Variant& value)
{
    switch (value.type()) {
    case Variant::Type::Empty: return QJsonValue(QJsonValue::Null);
    case Variant::Type::Int: return QJsonValue(static_cast<int>(value.AsInt()));
    case Variant::Type::Bool: return QJsonValue(value.AsBool());
    case Variant::Type::Text: return TextToJson(value.AsText(), value.IsMarkup());
    case Variant::Type::Date: {
        const SystemTime& t = value.AsDate();
        // {"d": "2004-05-06T07:08:09"}: the page script turns it into a Date.
        QJsonObject o;
        o.insert(QStringLiteral("d"), QString::asprintf("%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay,
                                                         t.wHour, t.wMinute, t.wSecond));
        return o;
    }
    }
    // Reached only for a type the switch does not list.
    return QJsonValue(QJsonValue::Null);
}

QByteArray CPageBridge::AnswerQuery(const QUrlQuery& query)
{
    QJsonObject answer;
    // Without a document, every query answers {"v":null}.
    if (!m_doc) {
        answer.insert(QStringLiteral("v"), QJsonValue(QJsonValue::Null));
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }
    // A query answered while another is under way leaves m_asking and m_calls to the outer one,
    // which alone returns the gathered calls.
    const bool outer = !m_answering;
    if (outer) {
        m_answering = true;
        // Only "v=nav" selects the navbar; any other value, or none, means the main view.
        m_asking = query.queryItemValue(QStringLiteral("v")) == QLatin1String("nav") ? PageView::Navbar : PageView::Main;
        m_calls = QJsonArray();
    }
    auto ask = [this](int group, int item) {
        Variant v;
        m_doc->GetValue(group, item, v);
        return VariantToJson(v);
    };
    // Text that is not a number becomes 0 through toInt.
    auto number = [](const QString& s) { return s.trimmed().toInt(); };

    if (query.hasQueryItem(QStringLiteral("r"))) {
        const QStringList p = query.queryItemValue(QStringLiteral("r")).split(QLatin1Char(','));
        QJsonArray rows;
        // "r=g0,g1,i0,i1": for example "1,2,5,6" gives [[v(1,5),v(1,6)],[v(2,5),v(2,6)]]. A wrong
        // count, a reversed range or more than 1000000 cells gives [].
        if (p.size() == 4) {
            const int g0 = number(p[0]), g1 = number(p[1]), i0 = number(p[2]), i1 = number(p[3]);
            // A page never asks for more than this; the cap keeps a damaged request from hanging the UI.
            if (g1 >= g0 && i1 >= i0 && static_cast<long long>(g1 - g0 + 1) * (i1 - i0 + 1) <= 1000000) {
                for (int g = g0; g <= g1; ++g) {
                    QJsonArray row;
                    for (int i = i0; i <= i1; ++i) row.append(ask(g, i));
                    rows.append(row);
                }
            }
        }
        answer.insert(QStringLiteral("v"), rows);
    } else if (query.hasQueryItem(QStringLiteral("b"))) {
        QJsonArray values;
        // "b=3,4;7,1" gives [v(3,4),v(7,1)]; empty pieces are dropped, and a piece without exactly
        // one comma gives null in its place.
        const QStringList pairs = query.queryItemValue(QStringLiteral("b")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            const QStringList gi = pair.split(QLatin1Char(','));
            values.append(gi.size() == 2 ? ask(number(gi[0]), number(gi[1])) : QJsonValue(QJsonValue::Null));
        }
        answer.insert(QStringLiteral("v"), values);
    } else if (query.hasQueryItem(QStringLiteral("g")) && query.hasQueryItem(QStringLiteral("i"))) {
        answer.insert(QStringLiteral("v"), ask(number(query.queryItemValue(QStringLiteral("g"))),
                                               number(query.queryItemValue(QStringLiteral("i")))));
    } else {
        // Only calls with exactly a group and an item are answered.
        answer.insert(QStringLiteral("v"), QJsonValue(QJsonValue::Null));
    }

    if (outer) {
        // "c" appears only when calls were gathered; clearing m_calls afterwards keeps them out of
        // the next answer.
        if (!m_calls.isEmpty()) answer.insert(QStringLiteral("c"), m_calls);
        m_calls = QJsonArray();
        m_answering = false;
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray CPageBridge::ContentHeadScript(const std::function<bool(int, QByteArray&)>& readScript)
{
    // No head script is made without a document or while an answer is under way.
    if (!m_doc || m_answering) return {};
    m_answering = true;
    m_asking = PageView::Main;
    m_calls = QJsonArray();
    QJsonArray head;
    // In the order the page's qHead asks for them.
    for (int group : {kGroupModuleKey, kGroupTitle, kGroupViewIndex, kGroupCommands, kGroupBodyScript}) {
        Variant v;
        m_doc->GetValue(group, 0, v);
        head.append(VariantToJson(v));
    }
    // If reading the head made the document call scripts, those calls are discarded and no head
    // script is returned.
    const bool called = !m_calls.isEmpty();
    m_calls = QJsonArray();
    m_answering = false;
    if (called) return {};

    QByteArray script = "HD=" + QJsonDocument(head).toJson(QJsonDocument::Compact) + ";";
    // The last head value is the body script number; a non-number gives 0, so no HB is written.
    const int body = head.last().toInt();
    QByteArray text;
    // HB is added only when readScript fills text for that number and returns true.
    if (body > 0 && readScript && readScript(body, text)) {
        QJsonObject b;
        b.insert(QStringLiteral("n"), body);
        b.insert(QStringLiteral("t"), QString::fromUtf8(text));
        script += "HB=" + QJsonDocument(b).toJson(QJsonDocument::Compact) + ";";
    }
    // "<" only occurs inside the JSON's strings, where \u003c reads the same and can neither end
    // the script element nor open a comment in it.
    script.replace("<", "\\u003c");
    return "<script>" + script + "</script>\n";
}

bool CPageBridge::CollectScriptCall(PageView view, const std::string& function, const std::vector<ScriptArg>& args)
{
    // Returns false, gathering nothing, outside an answer or for the view that did not ask.
    if (!m_answering || view != m_asking) return false;
    QJsonArray call;
    call.append(FromGbk(function));
    for (const ScriptArg& a : args) call.append(ScriptArgToJson(a));
    m_calls.append(call);
    return true;
}

QByteArray CPageBridge::FormToGbkPost(const QString& utf8Form)
{
    // application/x-www-form-urlencoded as a browser writes it for a GBK page:
    // "1=on&s=%D5%C5+%C8%FD" for the fields 1 (a ticked check box) and s = "张 三".
    auto encode = [](const QString& text) {
        const std::string gbk = ToGbk(text);
        QByteArray out;
        for (unsigned char c : gbk) {
            // Letters, digits and "*-._" pass unchanged; other bytes are percent-escaped.
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
                c == '.' || c == '_')
                out += static_cast<char>(c);
            else if (c == ' ')
                out += '+';
            else
                out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        }
        return out;
    };
    QByteArray post;
    const QStringList fields = utf8Form.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& field : fields) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        // A field without "=" is a name with an empty value: "x" is posted as "x=".
        const QString name = QUrl::fromPercentEncoding(field.left(eq < 0 ? field.size() : eq).toUtf8());
        const QString value = eq < 0 ? QString() : QUrl::fromPercentEncoding(field.mid(eq + 1).toUtf8());
        if (!post.isEmpty()) post += '&';
        post += encode(name) + '=' + encode(value);
    }
    return post;
}

void CPageBridge::PostLink(const QUrlQuery& query)
{
    // The view is chosen by the same rule as in AnswerQuery.
    const PageView which =
        query.queryItemValue(QStringLiteral("v")) == QLatin1String("nav") ? PageView::Navbar : PageView::Main;
    CHtmlView* view = View(which);
    if (!view) return;
    const QString url = query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded);
    const QByteArray form = FormToGbkPost(query.queryItemValue(QStringLiteral("f"), QUrl::FullyDecoded));
    QPointer<CHtmlView> target(view);
    // The navigation runs on the next event-loop pass, after PostLink has returned; the guarded
    // pointer and the view as context drop the call if the view is gone by then.
    QTimer::singleShot(0, view, [target, url, form] {
        if (target) target->BeforeNavigate(url, form);
    });
}
