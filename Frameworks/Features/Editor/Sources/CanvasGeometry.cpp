/*
 * Works out where the shown part of an image lies on a canvas and converts between fractions of
 * the whole image and canvas points. Both directions go through imageRect(), so they stay inverses
 * of each other.
 */
#include "CanvasGeometry.h"

namespace lumagrid {

CanvasGeometry CanvasGeometry::fitted(QSizeF image, FrameCrop viewport, QSizeF space, double zoom, QPointF offset)
{
    // At least one pixel is shown, so that nothing here divides by zero.
    image = image.expandedTo({1, 1});
    viewport.width = std::max(viewport.width, 1 / image.width());
    viewport.height = std::max(viewport.height, 1 / image.height());
    const QSizeF shown(viewport.width * image.width(), viewport.height * image.height());
    // A 200 by 100 image shown whole in a space of 100 by 100 fits as 100 by 50. Zoom 2 makes it
    // 200 by 100, centred at (50, 50), so x runs from -50 to 150.
    QRectF content({}, shown.scaled(space.expandedTo({1, 1}), Qt::KeepAspectRatio) * zoom);
    content.moveCenter(QRectF({}, space).center() + offset);
    return {viewport, content};
}

QRectF CanvasGeometry::imageRect() const
{
    // If half the width is shown on 100 points, the whole image is 200 wide.
    const double width = content.width() / viewport.width;
    const double height = content.height() / viewport.height;
    return {content.x() - viewport.x * width, content.y() - viewport.y * height, width, height};
}

QRectF CanvasGeometry::toCanvas(const QRectF& fractions) const
{
    const QRectF image = imageRect();
    return {image.x() + fractions.x() * image.width(), image.y() + fractions.y() * image.height(),
            fractions.width() * image.width(), fractions.height() * image.height()};
}

QRectF CanvasGeometry::toPage(const QRectF& points) const
{
    return {toPage(points.topLeft()), toPage(points.bottomRight())};
}

QPointF CanvasGeometry::toPage(QPointF point) const
{
    const QRectF image = imageRect();
    return {(point.x() - image.x()) / image.width(), (point.y() - image.y()) / image.height()};
}

} // namespace lumagrid
