#include "SessionEvents.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>

namespace lumagrid {

namespace {

constexpr auto logind = "org.freedesktop.login1";
constexpr auto sessionInterface = "org.freedesktop.login1.Session";
constexpr auto propertiesInterface = "org.freedesktop.DBus.Properties";

} // namespace

SessionEvents::SessionEvents()
{
    followDisplays();
    followSleep();
    followLock();
}

// Qt D-Bus delivers signals only to members that moc has seen. An action's `triggered` is one, and has the right shape.
QObject* SessionEvents::relay(std::function<void(bool)> handler)
{
    auto* action = new QAction(this);
    connect(action, &QAction::triggered, this, std::move(handler));
    return action;
}

void SessionEvents::followDisplays()
{
    // Queued, as Qt's list of screens is not yet in order when it signals.
    const auto changed = [this] { watchers.notify(DesktopEvent::displaysChanged); };
    const auto follow = [=, this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, changed, Qt::QueuedConnection);
    };
    std::ranges::for_each(QGuiApplication::screens(), follow);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, follow);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, changed, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, changed, Qt::QueuedConnection);
}

void SessionEvents::followSleep()
{
    QObject* receiver = relay([this](bool fallingAsleep) {
        // Waking to a lock screen is not reported: a run would photograph it and type into it. The unlock follows.
        if (fallingAsleep || !isLocked())
            watchers.notify(fallingAsleep ? DesktopEvent::willSleep : DesktopEvent::didWake);
    });
    QDBusConnection::systemBus().connect(logind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                         "PrepareForSleep", receiver, SIGNAL(triggered(bool)));
}

void SessionEvents::followLock()
{
    QObject* receiver = relay([this](bool active) { setLocked(m_screenSaverActive, active); });
    for (const char* maker : {"freedesktop", "gnome", "cinnamon", "mate", "xfce"}) {
        QDBusConnection::sessionBus().connect({}, {}, QString("org.%1.ScreenSaver").arg(maker), "ActiveChanged",
                                              receiver, SIGNAL(triggered(bool)));
    }
    // Of any session, as ours can be asked by an alias but signals only under its own name.
    QDBusConnection::systemBus().connect(logind, {}, propertiesInterface, "PropertiesChanged", {sessionInterface}, {},
                                         relay([this](bool) { readLockedHint(); }), SIGNAL(triggered()));
}

void SessionEvents::readLockedHint()
{
    auto call =
        QDBusMessage::createMethodCall(logind, "/org/freedesktop/login1/session/auto", propertiesInterface, "Get");
    call << sessionInterface << "LockedHint";
    auto* answer = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer] {
        answer->deleteLater();
        if (const QDBusPendingReply<QDBusVariant> hint = *answer; hint.isValid())
            setLocked(m_lockedHint, hint.value().variant().toBool());
    });
}

void SessionEvents::setLocked(bool& source, bool locked)
{
    const bool wasLocked = isLocked();
    source = locked;
    if (isLocked() != wasLocked)
        watchers.notify(locked ? DesktopEvent::screenLocked : DesktopEvent::screenUnlocked);
}

} // namespace lumagrid
