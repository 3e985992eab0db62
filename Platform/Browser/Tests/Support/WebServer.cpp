/*
 * Answers HTTP requests on the loopback with responses stored by path, and can keep the clients of
 * a path waiting until a test supplies the answer. Each complete request is logged, then either
 * answered and its connection closed, or parked in `m_held`.
 */
#include "WebServer.h"

#include <QRegularExpression>

namespace lumagrid {

WebServer::WebServer()
{
    // No port is given, so the system picks a free one, which `url` reads back.
    if (!m_server.listen(QHostAddress::LocalHost))
        throw std::runtime_error(m_server.errorString().toStdString());
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        // One signal may stand for several connections, so the queue is drained.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl WebServer::url(const QString& path, const QString& host) const
{
    return QString("http://%1:%2%3").arg(host, QString::number(m_server.serverPort()), path);
}

QUrl WebServer::refusingUrl()
{
    // Below the range that free ports are handed out from, and not among those that browsers shun.
    return QString("http://127.0.0.1:4/");
}

QUrl WebServer::serve(const QString& path, Response response)
{
    // Taking the list also ends the hold, so later requests find the stored response. Clients that
    // left meanwhile are null by now.
    for (const auto& socket : m_held.take(path))
        if (socket)
            answer(socket, response);
    m_responses.insert(path, std::move(response));
    return url(path);
}

QUrl WebServer::servePlain(const QString& path, const QString& color, const QString& html)
{
    return serve(path, QString("<!doctype html><body style='margin:0;background:%1'>%2").arg(color, html));
}

QUrl WebServer::hold(const QString& path)
{
    // Indexing creates an empty list, whose mere presence marks the path as held, even if a
    // response is stored for it.
    m_held[path];
    return url(path);
}

qsizetype WebServer::requestCount(const QString& path) const
{
    return std::ranges::count(m_requests, path, &Request::path);
}

qsizetype WebServer::waitingCount() const
{
    qsizetype count = 0;
    for (const auto& sockets : m_held)
        count += std::ranges::count_if(sockets, [](const auto& socket) { return !socket.isNull(); });
    return count;
}

void WebServer::read(QTcpSocket* socket)
{
    // Peeking leaves the bytes in place, so a head that comes in pieces is looked at again from
    // its start.
    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    static const QRegularExpression hostHeader("\nHost: ([^:\r]*)");
    const QByteArray head = socket->readAll();
    const QString text = QString::fromLatin1(head);
    // "GET /a?b=1 HTTP/1.1" gives "/a": the query plays no part in the lookup, but stays in
    // `head`.
    const QString path = text.section(' ', 1, 1).section('?', 0, 0);
    m_requests.append({hostHeader.match(text).captured(1), path, head});
    if (m_held.contains(path))
        m_held[path].append(socket);
    else
        answer(socket, m_responses.value(path, {"Not found", 404}));
}

void WebServer::answer(QTcpSocket* socket, const Response& response)
{
    const QByteArrayList head =
        QByteArrayList{"HTTP/1.1 " + QByteArray::number(response.status) + " Status",
                       "Content-Length: " + QByteArray::number(response.body.size()), "Connection: close"}
        + response.headers;
    socket->write(head.join("\r\n") + "\r\n\r\n" + response.body);
    // Closes only after the pending bytes have been written.
    socket->disconnectFromHost();
}

} // namespace lumagrid
