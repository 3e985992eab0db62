/*
 * Lets the user drag out, move and resize a capture area, and draws it with its toolbar. A press
 * fixes the mode from what lies under the pointer, moves turn that mode into new geometry for
 * `m_model`, and a release ends it. The view keeps no area of its own: the model calls `changed`,
 * which refreshes the toolbar, places it and repaints.
 */
#include "AreaSelectionView.h"

#include "CustomAreaToolbar.h"
#include "PickerWindow.h"

#include <Flow/Overloaded.h>

#include <QKeyEvent>
#include <QPainter>

namespace lumagrid {

using CustomAreaGeometry::Handle;
using namespace WorkspaceTheme;

// Reaches 7 to each side of a handle's point, so the target is 14 across and wider than the 9 that
// are drawn.
static constexpr double handleReach = 7;
static constexpr double handleSize = 9;

AreaSelectionView::AreaSelectionView(CustomAreaPickerModel model)
    : m_model(std::move(model)), m_bar(new CustomAreaToolbar(m_model))
{
    setAccessibleName(tr("Capture area"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    m_bar->setParent(this);
    m_model.changed = [this] {
        m_bar->showModel();
        layoutBar();
        update();
    };
}

// Handles come before the inside of the area, because they overlap its edge and a press there
// would otherwise move it. Beside an existing area the mode is empty, so a drag there starts no
// new one.
AreaSelectionView::Mode AreaSelectionView::modeAt(QPointF point) const
{
    const auto& area = m_model.selection();
    if (!area)
        return Create{point};
    for (const Handle handle : CustomAreaGeometry::allHandles) {
        const QPointF away = CustomAreaGeometry::point(handle, *area) - point;
        if (std::abs(away.x()) <= handleReach && std::abs(away.y()) <= handleReach)
            return handle;
    }
    return holds(*area, point) ? Mode(Move{point, *area}) : Mode();
}

void AreaSelectionView::showCursorAt(QPointF point)
{
    const auto overHandle = [](Handle handle) {
        if (handle == Handle::top || handle == Handle::bottom)
            return Qt::SizeVerCursor;
        return handle == Handle::left || handle == Handle::right ? Qt::SizeHorCursor : Qt::CrossCursor;
    };
    setCursor(std::visit(Overloaded{overHandle, [](const Move&) { return Qt::OpenHandCursor; },
                                    [](const auto&) { return Qt::CrossCursor; }},
                         modeAt(point)));
}

void AreaSelectionView::mousePressEvent(QMouseEvent* event)
{
    // The mode stays fixed until the release, so a drag keeps its handle even when the pointer
    // slips off it.
    if (event->button() == Qt::LeftButton)
        m_mode = modeAt(event->position());
}

void AreaSelectionView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const QRectF& bounds = m_model.bounds();
    // A move is worked out from the area and the point at the press, not from the last step.
    // Pressed at x = 120 and now at 150, the area lies 30 right of where it began, and a pointer
    // that overshoots the bounds and returns finds it in the same place. A resize goes on from the
    // current selection instead.
    std::visit(
        Overloaded{
            [&](std::monostate) { showCursorAt(point); },
            [&](const Create& create) { m_model.reshape(CustomAreaGeometry::drag(create.start, point, bounds)); },
            [&](const Move& move) { m_model.moveTo(CustomAreaGeometry::move(move.area, point - move.start, bounds)); },
            [&](Handle handle) {
                if (const auto& area = m_model.selection())
                    m_model.reshape(CustomAreaGeometry::resize(*area, handle, point, m_model.aspect(), bounds));
            },
        },
        m_mode);
}

void AreaSelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The exchange comes first so that the mode ends in any case. Only an area just drawn is
    // dropped for being unusable, as after a click without a drag.
    if (std::holds_alternative<Create>(std::exchange(m_mode, {})) && !m_model.isUsable())
        m_model.reshape(std::nullopt);
    showCursorAt(event->position());
}

void AreaSelectionView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return m_model.start();
    // The cursor otherwise changes only when the mouse moves or is released, so it is reset here
    // by hand.
    case Qt::Key_Escape: setCursor(Qt::CrossCursor); return m_model.escape();
    default: QWidget::keyPressEvent(event);
    }
}

void AreaSelectionView::layoutBar()
{
    constexpr double margin = 12;
    const QSize size = m_bar->sizeHint();
    double center = width() / 2.0;
    double top = height() - size.height() - 40;
    // Tries below the area, then above it, then inside its lower edge. With a view 1080 high, a
    // bar of 50 and an area from 300 to 1040, below would end at 1102, past 1068, so the bar goes
    // to 238. If the area began at 20, above would be -42, and the bar goes inside at 966.
    if (const auto& area = m_model.selection()) {
        center = area->center().x();
        top = area->bottom() + margin;
        if (top + size.height() > height() - margin)
            top = area->top() - margin - size.height();
        if (top < margin)
            top = area->bottom() - size.height() - 24;
    }
    // The right limit is applied last and wins if the bar is too wide for both margins: a bar of
    // 320 in a view of 300 starts at -32. `std::clamp` must not be given limits that cross like
    // this.
    const double left = std::min(std::max(center - size.width() / 2.0, margin), width() - size.width() - margin);
    m_bar->setGeometry({QPointF(left, top).toPoint(), size});
}

void AreaSelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto& area = m_model.selection();
    dimAround(painter, rect(), area.value_or(QRectF()), 0.32);
    if (!area)
        return paintHint(painter, rect(), Qt::AlignCenter, tr("Drag to select a capture area"),
                         WorkspaceTheme::font(18, QFont::Medium));

    constexpr double lineWidth = 1.5;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashed(white, lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dashes in pen widths, so the division makes them 4 long with gaps of 3, whatever
    // the line's width.
    dashed.setDashPattern({4 / lineWidth, 3 / lineWidth});
    // The dark line goes under the white dashes and shows in their gaps, which keeps the outline
    // visible on light and dark content.
    for (const QPen& pen : {QPen(withOpacity(Qt::black, 0.45), lineWidth), dashed}) {
        painter.setPen(pen);
        painter.drawRect(area->adjusted(0.5, 0.5, -0.5, -0.5));
    }

    painter.setPen(QColor(89, 89, 89));
    painter.setBrush(white);
    for (const Handle handle : CustomAreaGeometry::allHandles) {
        QRectF square(0, 0, handleSize, handleSize);
        // A whole centre puts the edges of the 9 wide square on halves, such as 95.5 and 104.5
        // around 100, where a line one wide fills whole pixels at normal scale.
        square.moveCenter(CustomAreaGeometry::point(handle, *area).toPoint());
        painter.drawRect(square);
    }
}

} // namespace lumagrid
