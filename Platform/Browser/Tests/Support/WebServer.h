#pragma once

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace lumagrid {

/// A web server on the loopback that answers from the event loop. Paths that it was not told of are not found.
class WebServer {
public:
    struct Response {
        QByteArray body;
        int status = 200;
        QByteArrayList headers = {"Content-Type: text/html; charset=utf-8"};
    };

    struct Request {
        QString host;
        QString path;
        /// The request line and the headers as they came.
        QByteArray head;
    };

    WebServer();

    /// Under test the browser takes every host for this machine, so any `host` leads here.
    QUrl url(const QString& path, const QString& host = "127.0.0.1") const;
    /// An address at which nothing listens.
    static QUrl refusingUrl();

    /// Answers `path` with `response` from now on, and returns its address.
    QUrl serve(const QString& path, Response response);
    QUrl serve(const QString& path, const QString& html) { return serve(path, Response{html.toUtf8()}); }
    /// Serves a page that is one CSS `color` all over, with `html` in it.
    QUrl servePlain(const QString& path, const QString& color, const QString& html = {});
    /// Leaves requests for `path` unanswered until it is served.
    QUrl hold(const QString& path);

    const QList<Request>& requests() const { return m_requests; }
    qsizetype requestCount(const QString& path) const;
    /// How many clients still wait for a held path.
    qsizetype waitingCount() const;

private:
    void read(QTcpSocket* socket);
    static void answer(QTcpSocket* socket, const Response& response);

    QHash<QString, Response> m_responses;
    QHash<QString, QList<QPointer<QTcpSocket>>> m_held;
    QList<Request> m_requests;
    QTcpServer m_server;
};

} // namespace lumagrid
