/*
 * Draws the page's image with the framed region and turns mouse drags into proposed regions. The
 * canvas never changes its own region: a proposal goes out through the change handler, and the
 * result shows once setValue brings it back. Regions are fractions of the image, and map() gives
 * the geometry that converts them to widget coordinates for both painting and dragging.
 */
#include "FramingCanvas.h"

#include <Stylekit/WorkspaceTheme.h>

#include <QMouseEvent>

namespace lumagrid {

using namespace WorkspaceTheme;

FramingCanvas::FramingCanvas(std::shared_ptr<PagePicture> picture, std::function<void(FrameCrop)> change)
    : m_picture(std::move(picture)), m_change(std::move(change))
{
    setAccessibleName(tr("Framing canvas"));
    // Qt then no longer clears the background, so paintEvent has to fill the whole widget before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, no move events would come while no button is held, and the cursor could
    // not follow the handles.
    setMouseTracking(true);
}

void FramingCanvas::setValue(const FrameCrop& region, std::optional<FramePoint> focusPoint)
{
    m_region = region;
    m_focusPoint = focusPoint;
    update();
}

CanvasGeometry FramingCanvas::map() const
{
    // The padding is taken off on both sides: a widget of 864 by 664 leaves 800 by 600 for the
    // image.
    return CanvasGeometry::fitted(m_picture->size().value_or(QSize()), {}, size() - QSize(padding, padding) * 2, 1,
                                  {padding, padding});
}

void FramingCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.9F, 0.9F, 0.92F));
    const CanvasGeometry geometry = map();
    if (!m_picture->paint(painter, this, geometry))
        return;

    const QRectF region = geometry.rectOf(m_region);
    // Under the path's default odd-even rule the inner rectangle is a hole, so only the
    // surroundings of the region are darkened.
    QPainterPath outside;
    outside.addRect(geometry.content);
    outside.addRect(region);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outside, withOpacity(Qt::black, 0.35));
    for (const QPen& pen : {QPen(withOpacity(Qt::black, 0.2), 3.5), QPen(white, 1.5)}) {
        painter.setPen(pen);
        painter.drawRect(region);
    }
    if (m_focusPoint) {
        painter.setPen(QPen(accent, 2));
        painter.drawEllipse(geometry.toCanvas({m_focusPoint->x, m_focusPoint->y, 0, 0}).topLeft(), 8, 8);
    }
    paintHandles(painter, region, 9, QColor::fromRgbF(0.2F, 0.35F, 0.75F));
}

// Corners are tried first because their reach extends past the image's edge. A press that is
// neither near a corner nor on the image starts no drag.
std::optional<FramingCanvas::Drag> FramingCanvas::dragAt(QPointF point) const
{
    const CanvasGeometry geometry = map();
    const QRectF region = geometry.rectOf(m_region);
    const auto handle = cornerNear(region, point, 12);
    if (!handle && !geometry.content.contains(point))
        return std::nullopt;
    return Drag{point, m_region, handle, region.contains(point)};
}

// Each proposal is worked out from the region and point at the press, not from the last proposal,
// so limits applied on the way do not add up to a drift.
FrameCrop FramingCanvas::proposal(QPointF point) const
{
    const CanvasGeometry geometry = map();
    const QRectF origin = geometry.rectOf(m_drag->origin);
    const QPointF distance = point - m_drag->start;
    if (!m_drag->handle) {
        const QRectF region =
            geometry.toPage(m_drag->inside ? origin.translated(distance) : QRectF(m_drag->start, point).normalized());
        return {region.x(), region.y(), region.width(), region.height()};
    }

    // The corner stops short of the opposite edges, which stay where they are, and at those of the image.
    constexpr double least = EditorFeature::minimumFramingSide;
    const QRectF before = geometry.toPage(origin);
    const QRectF moved = geometry.toPage(withCornerMoved(origin, *m_drag->handle, distance));
    // With a least side of 0.1, a region from 0.2 to 0.6 whose left corner is dragged to 0.7 gets
    // its left edge at 0.5 and stays 0.1 wide.
    const double left = std::max(std::min(moved.left(), before.right() - least), 0.0);
    const double top = std::max(std::min(moved.top(), before.bottom() - least), 0.0);
    return {left, top, std::min(std::max(moved.right(), left + least), 1.0) - left,
            std::min(std::max(moved.bottom(), top + least), 1.0) - top};
}

void FramingCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_drag = dragAt(event->position());
}

void FramingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // The drag is not cleared on release, so the held button is what tells dragging from hovering.
    if (m_drag && event->buttons().testFlag(Qt::LeftButton)) {
        // A press that has not moved a full pixel proposes nothing, or a click beside the region
        // would replace it with a tiny one.
        if (QLineF(m_drag->start, event->position()).length() >= 1)
            m_change(proposal(event->position()));
    } else if (const auto drag = dragAt(event->position())) {
        setCursor(drag->handle ? resizeCursor(*drag->handle) : drag->inside ? Qt::SizeAllCursor : Qt::CrossCursor);
    } else {
        unsetCursor();
    }
}

} // namespace lumagrid
