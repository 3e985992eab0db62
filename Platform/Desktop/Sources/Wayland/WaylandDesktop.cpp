/*
 * Answers what this desktop can do under Wayland and words the advice that goes with it. Missing
 * permissions come from what the portal lacks, while advice on sharing and the keyboard depends on
 * the kind of desktop, read once at construction, and on whether a sharing token is on disk. The
 * constructor also connects two timers that the sharing and screenshot code starts, so sessions
 * and hidden windows are put back from the event loop. Watching keys or clicks throws; watching
 * events joins the base desktop's events with those of sharing.
 */
#include "WaylandParts.h"

#include "MonitorNames.h"

#include <QTimer>

namespace lumagrid {

using namespace wayland;

namespace {

constexpr auto noClicks = "Action Capture and the names of clicked controls need an X11 (Xorg) session: under Wayland "
                          "no program may see the clicks made in other programs.";

} // namespace

WaylandDesktop::WaylandDesktop(QString tokenFile)
    : BasicDesktop(QString()), m_tokenFile(std::move(tokenFile)), m_aside(std::make_unique<OurWindowsAside>()),
      m_gone(std::make_unique<OurWindowsGone>()), m_kind(kindOfDesktop())
{
    // Installed on the application, the filter sees the events of every object in the main thread;
    // captureScreen reads the time it keeps to decide whether a newer frame is owed.
    qApp->installEventFilter(m_gone.get());
    m_idleEnd.setSingleShot(true);
    // Each sharingForShot restarts this countdown of 20 seconds. Only this reference is dropped: a
    // screenshot still under way holds its own, and the session closes after it.
    QObject::connect(&m_idleEnd, &QTimer::timeout, [this] { m_idle.reset(); });
    m_showOurs.setSingleShot(true);
    // captureScreen stops this timer before it hides windows and starts it again when done or
    // cancelled, so screenshots in quick succession keep them hidden. Restoring empties the list,
    // so a second call changes nothing.
    QObject::connect(&m_showOurs, &QTimer::timeout, [this] { m_aside->restore(); });
}

WaylandDesktop::~WaylandDesktop() = default;

// The first name known here wins: "ubuntu:GNOME" skips "ubuntu" and gives gnome. An unset variable
// gives other.
WaylandDesktop::Kind WaylandDesktop::kindOfDesktop()
{
    // The portal takes the implementation of the first desktop of the list that has one.
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts)) {
        if (name.compare("GNOME", Qt::CaseInsensitive) == 0)
            return Kind::gnome;
        if (name.compare("KDE", Qt::CaseInsensitive) == 0)
            return Kind::kde;
    }
    return Kind::other;
}

std::optional<QString> WaylandDesktop::whyMissing(Permission permission) const
{
    // The keyboard is asked about only for accessibility; any other permission needs screen
    // sharing alone.
    return PortalSession::whatIsMissing(permission == Permission::accessibility);
}

QString WaylandDesktop::purpose(Permission permission) const
{
    return permission == Permission::screenRecording
        ? "Takes screenshots of the displays and of a window that the desktop shares with Lumagrid."
        : "Presses keys for you in the window that has the keyboard.";
}

std::optional<QString> WaylandDesktop::limits(Permission permission) const
{
    return permission == Permission::accessibility ? std::optional<QString>(noClicks) : std::nullopt;
}

std::optional<QString> WaylandDesktop::permissionsAdvice() const
{
    if (!isGranted(Permission::screenRecording) || !isGranted(Permission::accessibility))
        return QString("Install what the sentences above name, then start Lumagrid again.");
    return QString("For Action Capture, log out and choose the X11 (Xorg) session on the login screen.");
}

std::optional<QString> WaylandDesktop::sharingNote() const
{
    if (!isGranted(Permission::screenRecording))
        return std::nullopt;
    // Remembered means that the token file exists, which openSharing writes after a session of the
    // displays and forgetSharing removes.
    if (remembersSharing()) {
        // A session that shares the keyboard cannot be kept by the portal.
        return QString(m_kind == Kind::gnome ? "The desktop's answer to sharing the screen is kept: runs without a key "
                                               "ask nothing. Forget it to be asked again."
                                             : "The desktop's answer to sharing the screen is kept for the next runs. "
                                               "Forget it to be asked again.");
    }
    return QString(m_kind == Kind::gnome ? "The desktop asks in its own dialog before it shares the screen."
                                         : "The desktop may ask before it shares the screen.");
}

QString WaylandDesktop::howWindowsAreListed() const
{
    return "Under Wayland the desktop shows the windows of other programs in its own dialog only. Click Choose "
           "Window… and pick the one to capture there.";
}

std::optional<QString> WaylandDesktop::keyboardAdvice(bool) const
{
    QString advice = "Under Wayland no program may bring another's window forward: the keys go to the window that has "
                     "the keyboard. Click that window during the countdown.";
    // GNOME's portal cannot keep an answer that shares the keyboard; KDE Plasma shares it with a notification alone.
    if (m_kind == Kind::gnome)
        advice += " The desktop asks at every run before it shares the keyboard.";
    else if (m_kind == Kind::kde)
        advice += " The desktop shares the keyboard without asking, and tells you so in a notification.";
    return advice;
}

std::optional<QString> WaylandDesktop::whyNoClickCapture() const
{
    return QString(noClicks);
}

QList<Display> WaylandDesktop::displays() const
{
    QList<Display> displays = BasicDesktop::displays();
    QStringList screens;
    for (const Display& display : displays)
        screens.append(QString("%1 %2,%3").arg(display.name).arg(display.bounds.x()).arg(display.bounds.y()));
    // Asked again only when the screens change, as the list is read at every screenshot.
    if (screens != m_namedScreens) {
        // Names and positions together form the key, so moving a display asks again, while a
        // change of size alone does not.
        m_monitorNames = monitorNames();
        m_namedScreens = screens;
    }
    const double ratio = qGuiApp->devicePixelRatio();
    for (Display& display : displays) {
        // The names are keyed by position in pixels: at a ratio of 2, a display at 960,0 is looked
        // up at 1920,0. One without a match keeps its earlier name.
        if (const QString name = m_monitorNames.value((display.bounds.topLeft() * ratio).toPoint()); !name.isEmpty())
            display.name = name;
    }
    return displays;
}

std::optional<DesktopWindow> WaylandDesktop::activeWindow() const
{
    // Wayland names no other program's window; it tells us only whether the keyboard is ours.
    const QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return std::nullopt;
    return DesktopWindow{quint32(window->winId()), window->frameGeometry(), window->title(),
                         QGuiApplication::applicationDisplayName(), QCoreApplication::applicationPid()};
}

Watch WaylandDesktop::watchKeys(std::function<void(KeyStroke)>)
{
    throw Error(noClicks);
}

Watch WaylandDesktop::watchClicks(std::function<void(QPointF, quint64)>)
{
    throw Error(noClicks);
}

Watch WaylandDesktop::watchEvents(std::function<void(DesktopEvent)> handler)
{
    // The pair keeps both registrations alive for as long as the caller holds the one watch.
    return std::make_shared<std::pair<Watch, Watch>>(BasicDesktop::watchEvents(handler), m_sharingEvents.add(handler));
}

} // namespace lumagrid
