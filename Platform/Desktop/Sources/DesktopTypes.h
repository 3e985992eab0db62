#pragma once

#include <Storage/Error.h>
#include <Storage/RawValues.h>

#include <QImage>
#include <QRectF>
#include <QString>

namespace lumagrid {

/// Unlike `QRectF::contains` this leaves out the right and bottom edges, which belong to the neighbour.
inline bool holds(const QRectF& rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

/// A monitor.
struct Display {
    /// From 1; the same for as long as the program runs, and at the next start if the monitors are the same.
    quint32 id = 0;
    QString name;
    /// Whole numbers.
    QRectF bounds;

    bool operator==(const Display&) const = default;
};

/// A program's window.
struct DesktopWindow {
    quint32 id = 0;
    /// With the title bar, without the shadow.
    QRectF frame;
    QString title;
    /// Empty, and `processID` 0, when the window does not say whose it is.
    QString application;
    qint64 processID = 0;

    bool operator==(const DesktopWindow&) const = default;
};

/// A window's pixels, and where it was when they were taken.
struct WindowShot {
    QImage pixels;
    QRectF frame;
};

/// What a screenshot shows of this program. A panel is a widget or window whose property "lumagridPanel" is true.
enum class OwnWindows { none, panels };

/// What a control of another program says about itself.
struct Control {
    QString title;
    QString description;
    /// Only of a label, link or menu item: what the user has typed is never read.
    QString text;
    QString placeholder;
    QString help;
};

/// What the person reads as the names of the two things that a desktop may allow the program.
enum class Permission { screenRecording, accessibility };
template <> inline constexpr auto rawValues<Permission> = std::array{"Screen Recording", "Accessibility"};

/// A screenshot that failed because the desktop sent no picture in time, though the source is still there.
class NoPicture : public Error {
public:
    using Error::Error;
};
/// `sharingStopped`: the person stopped sharing the screen from the desktop's own controls; `sharingLost`: the
/// compositor or its portal went away.
enum class DesktopEvent {
    displaysChanged,
    willSleep,
    didWake,
    screenLocked,
    screenUnlocked,
    sharingStopped,
    sharingLost
};
enum class ThermalState { nominal, fair, serious, critical };

} // namespace lumagrid
