#include "PortalSession.h"

#include "PortalSignal.h"

#include <Flow/Promise.h>
#include <Storage/Error.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <fcntl.h>

namespace lumagrid::wayland {

namespace {

constexpr auto portal = "org.freedesktop.portal.Desktop";
constexpr auto portalPath = "/org/freedesktop/portal/desktop";
constexpr auto screenCast = "org.freedesktop.portal.ScreenCast";
constexpr auto remoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr auto packages = "Install xdg-desktop-portal with the portal of your desktop: xdg-desktop-portal-gnome for "
                          "GNOME, xdg-desktop-portal-kde for KDE Plasma.";

// The portal's own numbers.
constexpr uint monitorSource = 1, windowSource = 2;
constexpr uint hiddenCursor = 1;
constexpr uint keyboardDevice = 1;
constexpr uint persistUntilRevoked = 2;
constexpr uint cancelledByUser = 1;

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

QDBusMessage portalCall(const char* interface, const char* method, const QVariantList& arguments)
{
    auto call = QDBusMessage::createMethodCall(portal, portalPath, interface, method);
    call.setArguments(arguments);
    return call;
}

Task<QDBusMessage> sent(QDBusMessage call)
{
    Promise<QDBusMessage> answered;
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(call));
    const auto finish = [watcher, answered] {
        answered.resolve(watcher->reply());
        watcher->deleteLater();
    };
    if (watcher->isFinished())
        finish();
    else
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, finish);
    QDBusMessage reply = co_await answered.wait();
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw Error("The desktop portal refused to share the screen: " + reply.errorMessage());
    co_return reply;
}

/// Calls a method that answers later, by a signal on a request object whose path follows from the token.
Task<QVariantMap> request(const char* interface, const char* method, QVariantList arguments, QVariantMap options)
{
    static int requests = 0;
    const QString token = QString("lumagrid%1").arg(++requests);
    const QString sender = bus().baseService().mid(1).replace('.', '_');
    const QString path = QString("%1/request/%2/%3").arg(portalPath, sender, token);
    options.insert("handle_token", token);

    PortalSignal response;
    Promise<std::pair<uint, QVariantMap>> answered;
    response.handler = [answered](uint code, const QVariantMap& results) { answered.resolve(code, results); };
    // Before the call, so that a quick answer is not missed.
    bus().connect(portal, path, "org.freedesktop.portal.Request", "Response", &response,
                  SLOT(response(uint, QVariantMap)));
    try {
        co_await sent(portalCall(interface, method, arguments << options));
        const auto [code, results] = co_await answered.wait();
        if (code == cancelledByUser)
            throw DialogCancelled("Screen sharing was cancelled in the system's dialog, so the capture did not start.");
        if (code != 0)
            throw Error("The desktop could not share the screen, so the capture did not start.");
        co_return results;
    } catch (const CancellationError&) {
        // Closes the dialog that nobody waits for any more.
        bus().call(QDBusMessage::createMethodCall(portal, path, "org.freedesktop.portal.Request", "Close"),
                   QDBus::NoBlock);
        throw;
    }
}

QPoint pairIn(const QVariant& value)
{
    const auto argument = value.value<QDBusArgument>();
    int x = 0, y = 0;
    if (argument.currentType() == QDBusArgument::StructureType) {
        argument.beginStructure();
        argument >> x >> y;
        argument.endStructure();
    }
    return {x, y};
}

QList<SharedStream> streamsIn(const QVariant& value)
{
    QList<SharedStream> streams;
    // None in a session of the keyboard alone.
    if (!value.canConvert<QDBusArgument>())
        return streams;
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        SharedStream stream;
        QVariantMap properties;
        argument.beginStructure();
        argument >> stream.node >> properties;
        argument.endStructure();
        stream.isWindow = properties.value("source_type").toUInt() == windowSource;
        if (!stream.isWindow) {
            const QPoint size = pairIn(properties.value("size"));
            stream.bounds = {pairIn(properties.value("position")), QSize(size.x(), size.y())};
        }
        streams.append(stream);
    }
    argument.endArray();
    return streams;
}

std::optional<uint> propertyOf(const char* interface, const char* name)
{
    auto call = QDBusMessage::createMethodCall(portal, portalPath, "org.freedesktop.DBus.Properties", "Get");
    call << interface << name;
    const QDBusMessage reply = bus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt();
}

} // namespace

std::optional<QString> PortalSession::whatIsMissing(bool keys)
{
    if (!bus().isConnected())
        return QString("There is no session bus, through which the desktop shares the screen.");
    static const std::optional<uint> screenCastSources = propertyOf(screenCast, "AvailableSourceTypes");
    static const std::optional<uint> keyDevices = propertyOf(remoteDesktop, "AvailableDeviceTypes");
    if (!screenCastSources) {
        const bool hasPortal = bus().interface()->isServiceRegistered(portal);
        return QString(hasPortal ? "The desktop portal cannot share the screen (it has no ScreenCast). %1"
                                 : "The desktop has no portal, through which Wayland shares the screen. %1")
            .arg(packages);
    }
    if (!(*screenCastSources & monitorSource))
        return QString("The desktop portal cannot share a whole display. %1").arg(packages);
    if (keys && !(keyDevices.value_or(0) & keyboardDevice)) {
        return QString("The desktop portal cannot press keys in other programs (it has no RemoteDesktop). %1")
            .arg(packages);
    }
    return std::nullopt;
}

Task<std::shared_ptr<PortalSession>> PortalSession::open(Options options, std::function<void(bool)> ended)
{
    std::shared_ptr<PortalSession> session(new PortalSession());
    session->m_keys = options.keys;
    // Unique, as the portal may still hold the last session while it closes.
    static int sessions = 0;
    const QVariantMap created = co_await request(options.keys ? remoteDesktop : screenCast, "CreateSession", {},
                                                 {{"session_handle_token", QString("lumagrid%1").arg(++sessions)}});
    session->m_handle = created.value("session_handle").toString();
    const QDBusObjectPath handle(session->m_handle);

    auto* listener = new PortalSignal();
    session->m_listener.reset(listener);
    // Closed when the person stops sharing; unregistered when the portal goes.
    constexpr uint portalGone = 1;
    listener->handler = [ended = std::make_shared<std::function<void(bool)>>(std::move(ended))](uint code,
                                                                                                const QVariantMap&) {
        if (*ended)
            std::exchange(*ended, nullptr)(code != portalGone);
    };
    bus().connect(portal, session->m_handle, "org.freedesktop.portal.Session", "Closed", listener, SLOT(closed()));
    auto* gone = new QDBusServiceWatcher(portal, bus(), QDBusServiceWatcher::WatchForUnregistration, listener);
    QObject::connect(gone, &QDBusServiceWatcher::serviceUnregistered, listener,
                     [listener] { listener->handler(portalGone, {}); });

    if (options.keys) {
        co_await request(remoteDesktop, "SelectDevices", {QVariant::fromValue(handle)},
                         {{"types", QVariant::fromValue(keyboardDevice)}});
    }
    if (options.sources != SourceChoice::none) {
        QVariantMap sources{
            {"types", QVariant::fromValue(options.sources == SourceChoice::window ? windowSource : monitorSource)},
            {"multiple", options.sources == SourceChoice::monitors},
            {"cursor_mode", QVariant::fromValue(hiddenCursor)},
        };
        // The portal refuses to keep a session that presses keys.
        if (!options.keys && options.remembered) {
            sources.insert("persist_mode", QVariant::fromValue(persistUntilRevoked));
            if (!options.restoreToken.isEmpty())
                sources.insert("restore_token", options.restoreToken);
        }
        co_await request(screenCast, "SelectSources", {QVariant::fromValue(handle)}, sources);
    }
    const QVariantMap started = co_await request(options.keys ? remoteDesktop : screenCast, "Start",
                                                 {QVariant::fromValue(handle), QString()}, {});
    session->m_streams = streamsIn(started.value("streams"));
    session->m_restoreToken = started.value("restore_token").toString();
    if (session->m_streams.isEmpty() && options.sources != SourceChoice::none)
        throw Error("Nothing of the screen was shared, so the capture did not start.");
    if (options.keys && !(started.value("devices").toUInt() & keyboardDevice))
        throw Error("The keyboard was not shared, so no key can be pressed in other programs. Tick \"Allow remote "
                    "interaction\" in the system's dialog.");
    co_return session;
}

PortalSession::~PortalSession()
{
    if (!m_handle.isEmpty()) {
        bus().call(QDBusMessage::createMethodCall(portal, m_handle, "org.freedesktop.portal.Session", "Close"),
                   QDBus::NoBlock);
    }
}

int PortalSession::openPipeWireRemote() const
{
    const QDBusMessage reply = bus().call(
        portalCall(screenCast, "OpenPipeWireRemote", {QVariant::fromValue(QDBusObjectPath(m_handle)), QVariantMap()}),
        QDBus::Block, 5000);
    const auto descriptor = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    if (reply.type() != QDBusMessage::ReplyMessage || !descriptor.isValid())
        throw Error("The desktop portal gave no way to receive the screen.");
    const int owned = fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 3);
    if (owned < 0)
        throw Error("The desktop portal gave no way to receive the screen.");
    return owned;
}

void PortalSession::sendKey(const char* method, quint32 key, bool pressed) const
{
    // Each waits for the portal: a release that overtakes its press in the compositor leaves the key held, and the
    // program repeats it.
    bus().call(portalCall(remoteDesktop, method,
                          {QVariant::fromValue(QDBusObjectPath(m_handle)), QVariantMap(), int(key), uint(pressed)}),
               QDBus::Block, 2000);
}

void PortalSession::sendKeysym(quint32 keysym, bool pressed) const
{
    sendKey("NotifyKeyboardKeysym", keysym, pressed);
}

void PortalSession::sendKeycode(quint32 evdevCode, bool pressed) const
{
    sendKey("NotifyKeyboardKeycode", evdevCode, pressed);
}

} // namespace lumagrid::wayland
