/*
 * Computes the rectangles for drawing, moving, resizing and presetting an area, as free functions
 * that keep no state. A resize splits the rectangle into a horizontal and a vertical Axis, finds a
 * length on each, ties the two together when an aspect is given, and turns the lengths back into
 * an origin. Moves and presets end in clamp instead, which first shrinks through fit and then
 * shifts.
 */
#include "CustomAreaGeometry.h"

#include <algorithm>
#include <cmath>

namespace lumagrid::CustomAreaGeometry {

namespace {

/// Which side of one axis a handle moves.
enum class Side { lower, neither, upper };

/// A rectangle along one axis.
struct Span {
    double lower, upper;

    double length() const { return upper - lower; }
    double middle() const { return (lower + upper) / 2; }
    double at(Side side) const { return side == Side::lower ? lower : side == Side::upper ? upper : middle(); }
};

/// One axis of a resize. The side opposite the handle stays put; with the handle on neither side, the middle does.
struct Axis {
    Side side;
    Span span;
    Span bounds;

    // Measures from the edge that stays put, so a handle dragged past that edge stops at
    // minimumSide instead of flipping the rectangle. With the lower handle and an upper edge at
    // 100, a drag to 95 gives max(5, 10) = 10.
    double lengthWhenDraggedTo(double position) const
    {
        switch (side) {
        case Side::lower: return std::max(span.upper - position, minimumSide);
        case Side::upper: return std::max(position - span.lower, minimumSide);
        case Side::neither: break;
        }
        return span.length();
    }

    // The longest length that the bounds allow while the fixed point holds. Around a fixed middle
    // the nearer bound counts twice: a span of 20 to 60 within 0 to 100 has its middle at 40, so 2
    // * min(60, 40) = 80.
    double room() const
    {
        switch (side) {
        case Side::lower: return span.upper - bounds.lower;
        case Side::upper: return bounds.upper - span.lower;
        case Side::neither: break;
        }
        return 2 * std::min(bounds.upper - span.middle(), span.middle() - bounds.lower);
    }

    // Around a fixed middle the change is shared by both ends: a span of 20 to 60 that becomes 60
    // long starts at 20 + (40 - 60) / 2 = 10.
    double originFor(double length) const
    {
        switch (side) {
        case Side::lower: return span.upper - length;
        case Side::upper: return span.lower;
        case Side::neither: break;
        }
        return span.lower + (span.length() - length) / 2;
    }
};

Span horizontal(const QRectF& rect)
{
    return {rect.left(), rect.right()};
}

Span vertical(const QRectF& rect)
{
    return {rect.top(), rect.bottom()};
}

Side horizontal(Handle handle)
{
    using enum Handle;
    if (handle == top || handle == bottom)
        return Side::neither;
    return handle == topLeft || handle == left || handle == bottomLeft ? Side::lower : Side::upper;
}

Side vertical(Handle handle)
{
    using enum Handle;
    if (handle == left || handle == right)
        return Side::neither;
    return handle == topLeft || handle == top || handle == topRight ? Side::lower : Side::upper;
}

QPointF pulledInto(QPointF point, const QRectF& bounds)
{
    return {qBound(bounds.left(), point.x(), bounds.right()), qBound(bounds.top(), point.y(), bounds.bottom())};
}

QRectF centered(QSizeF size, QPointF center, const QRectF& bounds)
{
    const QPointF origin(std::round(center.x() - size.width() / 2), std::round(center.y() - size.height() / 2));
    return clamp({origin, size}, bounds);
}

} // namespace

QPointF point(Handle handle, const QRectF& rect)
{
    return {horizontal(rect).at(horizontal(handle)), vertical(rect).at(vertical(handle))};
}

QSizeF fit(QSizeF size, QSizeF box)
{
    // Also keeps a zero side out of the divisions below.
    if (size.isEmpty())
        return {0, 0};
    // The tighter axis decides: 1600x900 in a box of 800x600 gives min(0.5, 0.67, 1), hence
    // 800x450.
    const double scale = std::min({box.width() / size.width(), box.height() / size.height(), 1.0});
    return {std::round(size.width() * scale), std::round(size.height() * scale)};
}

QRectF clamp(const QRectF& rect, const QRectF& bounds)
{
    const QSizeF size = fit(rect.size(), bounds.size());
    return {QPointF(std::min(std::max(rect.left(), bounds.left()), bounds.right() - size.width()),
                    std::min(std::max(rect.top(), bounds.top()), bounds.bottom() - size.height())),
            size};
}

QRectF move(const QRectF& rect, QPointF offset, const QRectF& bounds)
{
    return clamp(rect.translated(offset), bounds);
}

QRectF initialSelection(const QRectF& bounds)
{
    return centered(fit({1600, 900}, bounds.size() * 0.6), bounds.center(), bounds);
}

QRectF apply(const CustomAreaPreset& preset, const std::optional<QRectF>& current, const QRectF& bounds)
{
    return centered(fit(preset.size, bounds.size()), current.value_or(bounds).center(), bounds);
}

QRectF drag(QPointF from, QPointF to, const QRectF& bounds)
{
    // A drag up or to the left gives negative sides, which normalizing turns round. No minimum
    // size applies here.
    return QRectF(pulledInto(from, bounds), pulledInto(to, bounds)).normalized();
}

QRectF resize(const QRectF& rect, Handle handle, QPointF to, std::optional<double> aspect, const QRectF& bounds)
{
    const Axis x{horizontal(handle), horizontal(rect), horizontal(bounds)};
    const Axis y{vertical(handle), vertical(rect), vertical(bounds)};
    to = pulledInto(to, bounds);
    QSizeF size(x.lengthWhenDraggedTo(to.x()), y.lengthWhenDraggedTo(to.y()));

    if (aspect && *aspect > 0 && std::isfinite(*aspect)) {
        // An edge handle lets its own axis lead. At a corner the side that makes the larger area
        // leads: 200x100 at an aspect of 1.5 has a ratio of 2, so the width leads and the height
        // becomes 133.3.
        const bool widthLeads =
            y.side == Side::neither || (x.side != Side::neither && size.width() / size.height() > *aspect);
        size =
            widthLeads ? QSizeF(size.width(), size.width() / *aspect) : QSizeF(size.height() * *aspect, size.height());
        // One factor for both sides keeps the ratio. If that 200x133.3 has only 100 of vertical
        // room, the factor is 0.75 and the result 150x100.
        size *= std::min({x.room() / size.width(), y.room() / size.height(), 1.0});
    }
    return {QPointF(x.originFor(size.width()), y.originFor(size.height())), size};
}

} // namespace lumagrid::CustomAreaGeometry
