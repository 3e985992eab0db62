#pragma once

#include <QPainter>

#include <optional>

namespace lumagrid {

/// A handle by which a rectangle is resized.
enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

/// The first corner that lies less than `reach` from the point, both across and down.
std::optional<Corner> cornerNear(const QRectF& rect, QPointF point, double reach);
/// The rectangle with one corner moved, which may turn it inside out.
QRectF withCornerMoved(const QRectF& rect, Corner corner, QPointF distance);
Qt::CursorShape resizeCursor(Corner corner);
void paintHandles(QPainter& painter, const QRectF& rect, double size, QColor outline);

} // namespace lumagrid
