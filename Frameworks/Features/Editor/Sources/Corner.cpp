/*
 * Finds, moves and paints the four corner handles of a rectangle. Hit testing and painting share
 * one list of points, so a handle is found where it is drawn.
 */
#include "Corner.h"

namespace lumagrid {

// The order must match the enumerators of Corner, since cornerNear() casts the index to one.
static std::array<QPointF, 4> cornerPoints(const QRectF& rect)
{
    return {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()};
}

std::optional<Corner> cornerNear(const QRectF& rect, QPointF point, double reach)
{
    const auto points = cornerPoints(rect);
    // On a rectangle smaller than the reach several corners match, and the earliest in the list
    // wins.
    for (size_t index = 0; index < points.size(); ++index)
        if (std::abs(points[index].x() - point.x()) < reach && std::abs(points[index].y() - point.y()) < reach)
            return Corner(index);
    return std::nullopt;
}

// Only the two edges that meet at the corner move: dragging topRight by (5, -3) shifts the right
// edge by 5 and the top by -3.
QRectF withCornerMoved(const QRectF& rect, Corner corner, QPointF distance)
{
    const bool left = corner == Corner::topLeft || corner == Corner::bottomLeft;
    const bool top = corner == Corner::topLeft || corner == Corner::topRight;
    return rect.adjusted(left ? distance.x() : 0, top ? distance.y() : 0, left ? 0 : distance.x(),
                         top ? 0 : distance.y());
}

Qt::CursorShape resizeCursor(Corner corner)
{
    return corner == Corner::topLeft || corner == Corner::bottomRight ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

void paintHandles(QPainter& painter, const QRectF& rect, double size, QColor outline)
{
    // Filled on whole pixels rather than stroked, which keeps them sharp.
    const double scale = painter.device()->devicePixelRatioF();
    // At scale 1, a handle of size 7 centred on 10 starts at 6.5 and is rounded to 7; at scale 2
    // it stays at 6.5.
    const auto edge = [=](double centre) { return std::round((centre - size / 2) * scale) / scale; };
    for (const QPointF& point : cornerPoints(rect)) {
        const QRectF handle(edge(point.x()), edge(point.y()), size, size);
        painter.fillRect(handle, outline);
        painter.fillRect(handle.adjusted(1, 1, -1, -1), Qt::white);
    }
}

} // namespace lumagrid
