/*
 * Serves one stored page over HTTP on a loopback port the system picks. Each connection's first
 * read gets the whole page, whatever was asked, and the socket is then closed.
 */
#include "OnePageServer.h"

#include <QTcpSocket>

OnePageServer::OnePageServer(QByteArray page) : m_page(std::move(page))
{
    // Without a port given, the system chooses one, and Url reads it back from the server.
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                s->readAll();
                // Content-Length carries the page's byte count, so the client knows where the body
                // ends without waiting for the close.
                s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                         "Content-Length: " + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
                s->disconnectFromHost();
            });
        }
    });
}

QString OnePageServer::Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
