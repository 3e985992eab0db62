#include "Coordinates.h"

#include "../DesktopTypes.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumagrid::x11 {

namespace {

enum class Unit { point, pixel };

struct Scaling {
    QPointF corner;
    double scale = 1;

    QPointF toPoints(QPointF pixel) const { return corner + (pixel - corner) / scale; }
    QPointF toPixels(QPointF point) const { return corner + (point - corner) * scale; }
};

/// Of the screen that holds the position, else of the main one.
Scaling scalingAt(QPointF position, Unit unit)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto holder = std::ranges::find_if(screens, [&](const QScreen* screen) {
        const QRectF points = screen->geometry();
        return holds({points.topLeft(), points.size() * (unit == Unit::pixel ? screen->devicePixelRatio() : 1)},
                     position);
    });
    const QScreen* screen = holder == screens.end() ? screens.value(0) : *holder;
    return screen ? Scaling{screen->geometry().topLeft(), screen->devicePixelRatio()} : Scaling{};
}

} // namespace

double scaleAt(QPointF point)
{
    return scalingAt(point, Unit::point).scale;
}

QPointF toPoints(QPoint pixel)
{
    return scalingAt(pixel, Unit::pixel).toPoints(pixel);
}

QRectF toPoints(const QRect& pixels)
{
    const Scaling scaling = scalingAt(pixels.center(), Unit::pixel);
    return {scaling.toPoints(pixels.topLeft()), QSizeF(pixels.size()) / scaling.scale};
}

QPoint toPixels(QPointF point)
{
    return scalingAt(point, Unit::point).toPixels(point).toPoint();
}

QRect toPixels(const QRectF& points)
{
    const Scaling scaling = scalingAt(points.center(), Unit::point);
    return {scaling.toPixels(points.topLeft()).toPoint(), (points.size() * scaling.scale).toSize()};
}

} // namespace lumagrid::x11
