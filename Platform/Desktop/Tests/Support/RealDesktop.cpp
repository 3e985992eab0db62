/*
 * Lets a test act as user and system on a private desktop by running command line tools. Pointer
 * input goes through xdotool, the layout of displays through xrandr, and the lock state through a
 * D-Bus signal. Positions come in points and are turned into pixels, whereas displays are given in
 * pixels already.
 */
#include "RealDesktop.h"

#include <Testing/Testing.h>

#include <QGuiApplication>
#include <QScreen>

namespace lumagrid {

Desktop& useRealDesktop()
{
    // Checked before the backend is created, so a test started by mistake on someone's own desktop
    // never touches it.
    if (!qEnvironmentVariableIsSet("LUMAGRID_PRIVATE_DESKTOP"))
        throw std::logic_error("Only a test on a private desktop may use the real one.");
    auto desktop = Desktop::liveValue();
    detail::dependencySlot(typeid(Desktop)) = desktop;
    return *desktop;
}

void xdotool(const QStringList& arguments)
{
    outputOf("xdotool", arguments);
}

void movePointer(QPointF point)
{
    // Scaled before rounding, so half points survive: 100.5 at a ratio of 2 is pixel 201.
    const QPoint pixel = (point * qGuiApp->devicePixelRatio()).toPoint();
    xdotool({"mousemove", QString::number(pixel.x()), QString::number(pixel.y())});
}

void clickAt(QPointF point, int button)
{
    movePointer(point);
    xdotool({"click", QString::number(button)});
}

void setDisplays(const QList<QRect>& displays)
{
    const QString before = outputOf("xrandr", {"--listmonitors"});
    QStringList names;
    for (char letter = 'A'; letter <= 'D'; ++letter) {
        const QString name(letter);
        // Past the end of the list this is an empty rectangle, which is how a display left out
        // gets unplugged. Four names are handled, "A" to "D".
        const QRect rect = displays.value(letter - 'A');
        const bool isFirst = letter == 'A';
        if (rect.isEmpty()) {
            if (before.contains(": " + name + ' '))
                outputOf("xrandr", {"--delmonitor", name});
            continue;
        }
        names.append(name);
        // At 96 dots to the inch; the first takes over the server's one output, whose own monitor then goes.
        const QString geometry = QString("%1/%2x%3/%4+%5+%6")
                                     .arg(rect.width())
                                     .arg(qRound(rect.width() * 25.4 / 96))
                                     .arg(rect.height())
                                     .arg(qRound(rect.height() * 25.4 / 96))
                                     .arg(rect.x())
                                     .arg(rect.y());
        // A monitor that already has this geometry is left alone. The star makes the first one
        // primary.
        if (!before.contains(name + ' ' + geometry))
            outputOf("xrandr", {"--setmonitor", isFirst ? '*' + name : name, geometry, isFirst ? "screen" : "none"});
    }
    // Qt learns of the change through later events, so the names are polled. `names` was filled in
    // alphabetical order, hence only the other list is sorted.
    EXPECT_TRUE(eventually([&] {
        QStringList known;
        for (const QScreen* screen : QGuiApplication::screens())
            known.append(screen->name());
        known.sort();
        return known == names;
    }));
}

// Only announces the state on the session bus; nothing is really locked.
void setScreenLocked(bool locked)
{
    outputOf("dbus-send",
             {"--session", "--type=signal", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver.ActiveChanged",
              locked ? "boolean:true" : "boolean:false"});
}

} // namespace lumagrid
