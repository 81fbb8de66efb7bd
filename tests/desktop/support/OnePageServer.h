#pragma once
// A web server on the loopback interface that serves one page at every address (never cached), for
// tests that put a web page into the main view.
#include <QByteArray>
#include <QString>
#include <QTcpServer>

class OnePageServer {
public:
    explicit OnePageServer(QByteArray page);
    QString Url() const;

private:
    QByteArray m_page;
    QTcpServer m_server;
};
