#include "Benchmark.h"
#include "Measuring.h"
#include "Runs.h"

#include <Desktop/Desktop.h>
#include <Statehold/WorkspaceRuntime.h>
#include <Storage/Error.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QWidget>

// Run under the Wayland desktop by scripts/bench, whose dialogs are answered as a person would.
namespace lumagrid::bench {

namespace {

/// Clicks as a person would, through the compositor's own remote desktop, which reaches Wayland windows.
constexpr auto click = R"py(
import sys, time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
def call(name, path, interface, method, args=None):
    return bus.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000, None).unpack()
rd, sc = "org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast"
session = call(rd, "/org/gnome/Mutter/RemoteDesktop", rd, "CreateSession")[0]
id = call(rd, session, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (rd + ".Session", "SessionId")))[0]
cast = call(sc, "/org/gnome/Mutter/ScreenCast", sc, "CreateSession",
            GLib.Variant("(a{sv})", ({"remote-desktop-session-id": GLib.Variant("s", id)},)))[0]
stream = call(sc, cast, sc + ".Session", "RecordMonitor", GLib.Variant("(sa{sv})", ("", {})))[0]
call(rd, session, rd + ".Session", "Start")
call(rd, session, rd + ".Session", "NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (stream, 1900, 1060)))
for pressed in (True, False):
    call(rd, session, rd + ".Session", "NotifyPointerButton", GLib.Variant("(ib)", (0x110, pressed)))
time.sleep(0.2)
)py";

/// Takes screenshots through the Screenshot portal, one after another, each when the last has come.
constexpr auto screenshots = R"py(
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
sender = bus.get_unique_name()[1:].replace(".", "_")
loop = GLib.MainLoop()
def answered(*_):
    loop.quit()
for n in range(int(sys.argv[1])):
    path = "/org/freedesktop/portal/desktop/request/%s/shot%d" % (sender, n)
    bus.signal_subscribe(None, "org.freedesktop.portal.Request", "Response", path, None, 0, answered)
    bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                  "org.freedesktop.portal.Screenshot", "Screenshot",
                  GLib.Variant("(sa{sv})", ("", {"handle_token": GLib.Variant("s", "shot%d" % n),
                                                 "interactive": GLib.Variant("b", False)})),
                  None, 0, 10000, None)
    loop.run()
)py";

/// A book, native to Wayland, full screen, that turns its page on each Right Arrow; it has the keyboard.
class Book {
public:
    Book()
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GDK_BACKEND", "wayland");
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationDirPath() + "/lumagrid-gtk-pages", {"Book"});
        waitUntil([&] { return m_process.canReadLine() || !m_process.waitForReadyRead(10); }, 30);
        outputOf("/usr/bin/python3", {"-c", click});
    }
    ~Book()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

const Benchmark speed("wayland-run", [] {
    constexpr int count = 60;
    const Book book;
    const TemporaryFolder folder;
    const double portal =
        millisecondsOfShell(QString("/usr/bin/python3 -c '%1' %2").arg(screenshots).arg(count), folder.path());
    const QList<double> still = runWithoutInterval(count);
    report({.name = "Frames stored with interval 0, under Wayland",
            .value = (count - 1) * 1000 / (still.last() - still.first()),
            .unit = "/s",
            .baseline = {{"a loop of the Screenshot portal", count * 1000 / portal}},
            .target = ratioAtLeast(4)});

    // The key is pressed as each frame is stored; the first later frame to show the next page ends the wait.
    const QList<double> times = runWithoutInterval(count, "Right Arrow");
    const SessionStore& store = WorkspaceRuntime::shared().repository();
    const QString root = store.root;
    const QList<CaptureFrame> frames = store.sessions->value(0).frames;
    QList<int> pages;
    for (const CaptureFrame& frame : frames) {
        const QImage image(frame.pathIn(root));
        pages.append(qBlue(image.pixel(image.rect().center())));
    }
    QList<double> waits;
    for (qsizetype k = 0; k + 1 < frames.size(); ++k) {
        for (qsizetype later = k + 1; later < frames.size(); ++later) {
            if (pages[later] != pages[k]) {
                waits.append(times[later] - times[k]);
                break;
            }
        }
    }
    std::ranges::sort(waits);
    if (waits.isEmpty())
        throw Error("No frame showed a turned page.");
    report({.name = "Right Arrow to a stored frame of the new page, median",
            .value = waits[waits.size() / 2],
            .target = atMost(100)});

    // Our windows are made invisible to the compositor for a screenshot, which then waits for a frame without them.
    // Each shot comes alone, as after an interval, when they have been shown again.
    Desktop& desktop = dependency<Desktop>();
    const QRectF display = desktop.displays().value(0).bounds;
    const auto perShot = [&] {
        constexpr int shots = 10;
        double total = 0;
        for (int n = 0; n < shots; ++n) {
            idle(0.4);
            total += millisecondsOf([&] { await(desktop.captureScreen(display, OwnWindows::none)); });
        }
        return total / shots;
    };
    await(desktop.captureScreen(display, OwnWindows::none));
    const double without = perShot();
    QWidget window;
    window.setGeometry(200, 200, 920, 618);
    window.show();
    idle(1);
    report({.name = "A screenshot of the display with a window of ours left out",
            .value = perShot(),
            .baseline = {{"with no window of ours", without}}});
});

} // namespace
} // namespace lumagrid::bench
