#pragma once
// The bridge between the page scripts and the document: the value query (single, list and grid
// requests answered from CCalyxaDoc::GetValue) and the link posts of app:// and ie:// clicks.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <vector>

#include "host/Host.h"

class CCalyxaDoc;
class CHtmlView;

class CPageBridge {
public:
    static CPageBridge& Instance();

    void SetDocument(CCalyxaDoc* doc) { m_doc = doc; }
    CCalyxaDoc* Document() const { return m_doc; }
    void SetView(PageView which, CHtmlView* view);
    CHtmlView* View(PageView which) const;

    // q?v=main&g=-10&i=0           one value
    // q?v=main&b=-10,0;-11,0       a list of (group, item) pairs
    // q?v=main&r=0,999,0,9         a grid: groups 0..999, items 0..9
    // Answer: {"v": value, list or rows, "c": [[function, arg...], ...]}; "c" holds the page script
    // calls that the module made while answering; the page runs them before the query returns.
    QByteArray AnswerQuery(const QUrlQuery& query);

    // The content page's head (module key, title and sub-page names, sub-page, commands, body
    // script: the values its first script asks for in one batch) as a script for the page to be
    // served with, with the body script's own text when `readScript` finds it. The page then runs
    // without asking for them. Empty when there is no document, a query is being answered, or a
    // module called into the page while answering (the page asks as before).
    QByteArray ContentHeadScript(const std::function<bool(int number, QByteArray& text)>& readScript);

    // link?v=nav&u=app://info/&f=<form fields, UTF-8 percent-encoded>: handed to the view's
    // before-navigate handling once the request has been answered, so the page never waits for it.
    void PostLink(const QUrlQuery& query);

    // While a value query is answered, script calls into the asking view are collected here.
    bool CollectScriptCall(PageView view, const std::string& function, const std::vector<ScriptArg>& args);

    // The one place where values and script arguments become page data. A text stays text (the
    // page's html() escapes it); only a module's own markup (Variant::IsMarkup, ScriptArg::Markup)
    // arrives marked as {"h": markup}.
    static QJsonValue VariantToJson(const Variant& value);
    static QJsonValue ScriptArgToJson(const ScriptArg& arg);
    static QJsonValue TextToJson(const std::string& text, bool markup);
    // Form fields as the page sends them (UTF-8, percent-encoded) -> the bytes a browser posts for a
    // GBK page: name=value joined by "&", values percent-encoded as GBK bytes.
    static QByteArray FormToGbkPost(const QString& utf8Form);

private:
    CCalyxaDoc* m_doc = nullptr;
    QPointer<CHtmlView> m_main, m_nav;
    bool m_answering = false;
    PageView m_asking = PageView::Main;
    QJsonArray m_calls;
};
