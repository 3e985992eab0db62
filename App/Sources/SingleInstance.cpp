/*
 * Two processes that share a data folder meet on a local socket whose path both derive from that
 * folder. The one that listens answers each connection with a single byte, hangs up and runs its
 * callback; the one that calls counts only that byte as an answer. Without a usable path,
 * listening does nothing and a summons returns false.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace lumagrid {

/// A folder that the user owns and nobody else may enter.
static bool isPrivateFolder(const QString& path)
{
    // Mode 0700 passes; 0750 fails, as 0750 & 077 is 050.
    struct stat status{};
    return !path.isEmpty() && ::stat(QFile::encodeName(path), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

QString SingleInstance::socketPath(const QString& folder)
{
    // Both sides must hash the same spelling of the folder, so symbolic links are resolved first.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    QStringList places;
    if (isPrivateFolder(runtime))
        places << runtime + "/lumagrid-" + hash;
    if (isPrivateFolder(canonical))
        places << canonical + "/.instance";
    // The path needs a byte left for the closing null: where `sun_path` holds 108 bytes, a path of
    // 107 still fits.
    for (const QString& path : places)
        if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
            return path;
    return {};
}

void SingleInstance::listen(const QString& folder, QObject* owner, const std::function<void()>& onSummons)
{
    const QString path = socketPath(folder);
    if (path.isEmpty())
        return;
    auto* server = new QLocalServer(owner);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server, &QLocalServer::newConnection, owner, [=] {
        while (QLocalSocket* caller = server->nextPendingConnection()) {
            caller->write("1");
            caller->flush();
            caller->disconnectFromServer();
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            onSummons();
        }
    });
    QLocalServer::removeServer(path);
    server->listen(path);
}

bool SingleInstance::summon(const QString& folder)
{
    const QString path = socketPath(folder);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    // The byte may arrive together with the connection, and waiting for more would then time out.
    return socket.waitForConnected(1000) && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(1000))
        && socket.read(1) == "1";
}

} // namespace lumagrid
