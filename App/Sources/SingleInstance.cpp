#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace lumagrid {

// In the abstract namespace, so that a crash leaves no socket file behind.
static QString socketName(const QString& folder)
{
    const QByteArray path = QFileInfo(folder).canonicalFilePath().toUtf8();
    return "lumagrid-" + QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex();
}

void SingleInstance::listen(const QString& folder, QObject* owner, const std::function<void()>& onSummons)
{
    auto* server = new QLocalServer(owner);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    QObject::connect(server, &QLocalServer::newConnection, owner, [=] {
        delete server->nextPendingConnection();
        onSummons();
    });
    server->listen(socketName(folder));
}

bool SingleInstance::summon(const QString& folder)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(socketName(folder));
    return socket.waitForConnected(1000);
}

} // namespace lumagrid
