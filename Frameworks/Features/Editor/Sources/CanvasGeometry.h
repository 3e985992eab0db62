#pragma once

#include <Pixelkern/Mark.h>

#include <QRectF>

namespace lumagrid {

/// Where a page lies on a canvas, and the way between fractions of its image and points of the canvas.
struct CanvasGeometry {
    /// The part of the image that is shown.
    FrameCrop viewport;
    /// Where that part is shown.
    QRectF content;

    /// The viewport fitted into `space`, enlarged by `zoom` about its centre and moved by `offset`.
    static CanvasGeometry fitted(QSizeF image, FrameCrop viewport, QSizeF space, double zoom = 1, QPointF offset = {});

    /// Where the whole image would lie.
    QRectF imageRect() const;
    /// The place on the canvas of a mark or a region.
    QRectF rectOf(const auto& bounds) const { return toCanvas({bounds.x, bounds.y, bounds.width, bounds.height}); }
    QRectF toCanvas(const QRectF& fractions) const;
    QRectF toPage(const QRectF& points) const;
    QPointF toPage(QPointF point) const;
};

} // namespace lumagrid
