#pragma once

#include "CustomAreaPreset.h"

#include <QRectF>

#include <array>
#include <optional>

/// The rules by which an area is drawn, moved and resized within the `bounds` of its display. All in points.
namespace lumagrid::CustomAreaGeometry {

inline constexpr double minimumSide = 10;

enum class Handle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

/// In the order in which they are drawn and hit.
inline constexpr std::array allHandles{Handle::topLeft,     Handle::top,    Handle::topRight,   Handle::right,
                                       Handle::bottomRight, Handle::bottom, Handle::bottomLeft, Handle::left};

QPointF point(Handle handle, const QRectF& rect);

/// Scales `size` down, never up, to whole points that fit `box`.
QSizeF fit(QSizeF size, QSizeF box);
QRectF clamp(const QRectF& rect, const QRectF& bounds);
QRectF move(const QRectF& rect, QPointF offset, const QRectF& bounds);
/// A centred 16:9 area, for a display that has none yet.
QRectF initialSelection(const QRectF& bounds);
/// The preset's size around the centre of the current area, or of the display.
QRectF apply(const CustomAreaPreset& preset, const std::optional<QRectF>& current, const QRectF& bounds);
QRectF drag(QPointF from, QPointF to, const QRectF& bounds);
/// Drags one handle to a point, keeping `aspect` (width over height) if there is one.
QRectF resize(const QRectF& rect, Handle handle, QPointF to, std::optional<double> aspect, const QRectF& bounds);

} // namespace lumagrid::CustomAreaGeometry
