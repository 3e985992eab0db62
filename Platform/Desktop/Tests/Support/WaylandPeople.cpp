/*
 * Plays a user on a GNOME Wayland session, where input is injected through Mutter's D-Bus
 * interfaces. `WaylandPointer` opens a remote desktop session tied to a screen cast and clicks
 * through it. `WaylandBook` runs the GTK pages program and learns its page and focus from the
 * lines it prints. Its state advances only when `page` or `hasKeyboard` is called, as each first
 * reads what has arrived.
 */
#include "WaylandPeople.h"

#include <Storage/Error.h>
#include <Testing/Testing.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace lumagrid {

namespace {

constexpr auto mutterDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr auto mutterScreenCast = "org.gnome.Mutter.ScreenCast";

// Blocks for up to ten seconds and turns anything but a proper reply into an exception. Gives the
// first returned value, or an invalid variant when the method returns none.
QVariant called(const QString& service, const QString& path, const QString& interface, const QString& method,
                const QVariantList& arguments = {})
{
    auto call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw Error(QString("%1 failed: %2").arg(method, reply.errorMessage()));
    return reply.arguments().value(0);
}

} // namespace

// Each step needs the one before: the session gives an id, the id ties the cast to it, and the
// cast gives the stream that clicks refer to. Only the remote desktop session is started, after
// the stream has been set up.
WaylandPointer::WaylandPointer()
{
    m_session = called(mutterDesktop, "/org/gnome/Mutter/RemoteDesktop", mutterDesktop, "CreateSession")
                    .value<QDBusObjectPath>()
                    .path();
    // A property comes wrapped in a D-Bus variant, which has to be opened before the text can be
    // read.
    const QString id = called(mutterDesktop, m_session, "org.freedesktop.DBus.Properties", "Get",
                              {QString(mutterDesktop) + ".Session", "SessionId"})
                           .value<QDBusVariant>()
                           .variant()
                           .toString();
    const QString cast = called(mutterScreenCast, "/org/gnome/Mutter/ScreenCast", mutterScreenCast, "CreateSession",
                                {QVariantMap{{"remote-desktop-session-id", id}}})
                             .value<QDBusObjectPath>()
                             .path();
    // Absolute positions are given in a stream of the display.
    m_stream = called(mutterScreenCast, cast, QString(mutterScreenCast) + ".Session", "RecordMonitor",
                      {QString(), QVariantMap()})
                   .value<QDBusObjectPath>()
                   .path();
    called(mutterDesktop, m_session, QString(mutterDesktop) + ".Session", "Start");
}

WaylandPointer::~WaylandPointer()
{
    // Sent without waiting and not through `called`, whose exception must not leave a destructor.
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(mutterDesktop, m_session, QString(mutterDesktop) + ".Session", "Stop"),
        QDBus::NoBlock);
}

void WaylandPointer::click(QPoint pixel) const
{
    const QString session = QString(mutterDesktop) + ".Session";
    // The pointer moves first, as the button calls carry no position. The coordinates are sent as
    // doubles because D-Bus matches argument types exactly.
    called(mutterDesktop, m_session, session, "NotifyPointerMotionAbsolute",
           {m_stream, double(pixel.x()), double(pixel.y())});
    constexpr int leftButton = 0x110;
    for (const bool pressed : {true, false})
        called(mutterDesktop, m_session, session, "NotifyPointerButton", {leftButton, pressed});
}

WaylandBook::WaylandBook(const QString& title, QSize size)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    // Keeps GTK from falling back to X11 where an X server is reachable too.
    environment.insert("GDK_BACKEND", "wayland");
    // With a scale of 1, the program's drawing units are pixels of its surface.
    environment.insert("GDK_SCALE", "1");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList arguments{title};
    // Without a size the program gets only its title and goes full screen.
    if (!size.isEmpty())
        arguments << QString::number(size.width()) << QString::number(size.height());
    m_process.start(PROGRAMS_FOLDER "/GtkPagesProgram", arguments);
    // Waits for the first "page" line, so the caller starts with a book that has been drawn.
    if (!eventually([this] { return page() > 0; }))
        throw Error("The book did not show its first page.");
}

WaylandBook::~WaylandBook()
{
    m_process.terminate();
    m_process.waitForFinished();
}

void WaylandBook::read()
{
    // The zero timeout fetches output that has already arrived, without an event loop and without
    // waiting for more.
    while (m_process.canReadLine() || m_process.waitForReadyRead(0)) {
        const QStringList words = QString::fromUtf8(m_process.readLine()).split(' ');
        // "page 3 800 600" sets page 3; the size is ignored, as are the "key" lines. With several
        // lines waiting, the last of each sort wins.
        if (words.value(0) == "page")
            m_page = words.value(1).toInt();
        else if (words.value(0) == "focus")
            m_focused = words.value(1).trimmed() == "1";
        if (!m_process.canReadLine())
            break;
    }
}

int WaylandBook::page()
{
    read();
    return m_page;
}

bool WaylandBook::hasKeyboard()
{
    read();
    return m_focused;
}

} // namespace lumagrid
