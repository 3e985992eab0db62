#pragma once

#include "../KeyStroke.h"
#include "WaylandDesktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// What the parts of the Wayland desktop share.
namespace lumagrid::wayland {

/// How long the first frame of a new stream may take.
constexpr double firstFrameTime = 1;
/// A frame composed before the compositor saw our windows go may still be on its way; quiet this long, none is.
constexpr double settleTime = 0.03;
/// A busy compositor takes this long to see that our windows went, and frames until then may show them.
constexpr double compositorLag = 0.06;
constexpr double longestSettle = 0.5;
/// A window of ours that has gone may have changed nothing on the display that is shot: a still screen sends no frame,
/// and after this the newest one held is what the screen shows.
constexpr double stillTime = 0.05;
/// How long a page may take to answer a key that a run posted; a key that changes nothing gives no frame.
constexpr double keyAnswerTime = 0.25;

constexpr std::pair<quint64, quint32> modifierKeysyms[] = {
    {KeyStroke::shift, 0xffe1}, {KeyStroke::ctrl, 0xffe3}, {KeyStroke::alt, 0xffe9}, {KeyStroke::super, 0xffeb}};

inline QRectF inPoints(const QRect& pixels)
{
    const double ratio = qGuiApp->devicePixelRatio();
    return {QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio};
}

/// How wide the shadow is that a program draws around its window of these pixels, where the accessibility bus gives
/// the window this size with its shadow, on a display of any whole scale; none where it cannot be that window.
std::optional<double> shadowAround(QSize pixels, QSizeF size);
/// A shared window comes without its title: it is the one that the accessibility bus knows of its size. Blocks.
DesktopWindow namedWindow(quint32 id, QSize pixels);
/// Whether the window is still on screen, as far as the accessibility bus tells: one that it does not know is taken
/// for closed. Blocks.
bool isStillShown(const DesktopWindow& window);

} // namespace lumagrid::wayland

namespace lumagrid {

/// Notes when a window of ours goes from the screen: frames composed before the compositor saw it go still show it.
class WaylandDesktop::OurWindowsGone : public QObject {
public:
    double last = 0;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && object->isWindowType())
            last = wayland::monotonicSeconds();
        return false;
    }
};

/// Our windows made invisible to the compositor while they are in the way of screenshots, and shown again after.
class WaylandDesktop::OurWindowsAside {
public:
    ~OurWindowsAside() { restore(); }

    /// What a window that has just been made invisible looked like, and where, in points.
    struct Look {
        QImage pixels;
        QRectF place;
    };

    /// The windows that had to be made invisible, which the compositor leaves out only in a later frame.
    QList<Look> add(QRectF rect, OwnWindows own);
    /// Whether the frame, which shows `bounds`, still shows one of the windows as it looked.
    static bool showsAny(const QList<Look>& looks, const QImage& frame, QRectF bounds);
    void restore();

private:
    QList<std::pair<QPointer<QWindow>, qreal>> m_windows;
};

} // namespace lumagrid
