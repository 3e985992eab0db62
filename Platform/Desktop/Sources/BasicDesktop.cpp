/*
 * Carries out desktop requests with Qt and D-Bus, from raising the main window to showing files in
 * a file manager. What is costly is put off or kept: the event source is made for the first
 * watcher, and the thermal state is read again only after five seconds.
 */
#include "BasicDesktop.h"

#include "OwnWindows.h"
#include "SessionEvents.h"
#include "ThermalZones.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>

namespace lumagrid {

void BasicDesktop::activateApplication()
{
    if (QWindow* window = mainWindow()) {
        // Clears only the minimized bit, so a maximized window comes back maximized.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->raise();
        window->requestActivate();
    }
}

QPointF BasicDesktop::pointerPosition() const
{
    return QCursor::pos();
}

Watch BasicDesktop::watchEvents(std::function<void(DesktopEvent)> handler)
{
    if (!m_events)
        m_events = std::make_shared<SessionEvents>();
    return m_events->watchers.add(std::move(handler));
}

ThermalState BasicDesktop::thermalState() const
{
    // Views ask whenever they render, and some firmware is slow to answer.
    if (m_thermalStateExpiry.hasExpired()) {
        m_thermalState = hottestZone("/sys/class/thermal");
        m_thermalStateExpiry.setRemainingTime(5000);
    }
    return m_thermalState;
}

void BasicDesktop::reveal(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    QStringList addresses;
    for (const QString& path : paths)
        addresses.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    auto call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                               "org.freedesktop.FileManager1", "ShowItems");
    // The empty string stands for the startup ID.
    call << addresses << QString();

    // As a child of `m_pendingCalls`, a watcher still waiting is deleted along with this object,
    // so `finish` cannot run on a `this` that is gone.
    auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), &m_pendingCalls);
    // The fallback opens just the folder of the first path, even if the others lie elsewhere.
    const auto finish = [this, answer, folder = QFileInfo(paths.first()).absolutePath()] {
        // Some file managers show the files and never reply.
        if (answer->isError() && answer->error().type() != QDBusError::NoReply)
            openFolder(folder);
        answer->deleteLater();
    };
    // Without a bus the call has failed already, and no signal will say so.
    if (answer->isFinished())
        finish();
    else
        QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, finish);
}

void BasicDesktop::openFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace lumagrid
