/*
 * Turns mouse events into edits of the marks. A press decides once what it begins and keeps the
 * mark as it was then; each move works out the preview, in canvas points, and the draft, in
 * fractions of the page, from that copy and the whole distance since the press. The release hands
 * the result to the store as a click or a finished drag. The same hit test picks the cursor while
 * no button is down.
 */
#include "AnnotationCanvas.h"

#include <QMouseEvent>

namespace lumagrid {

namespace {

// In points of the canvas.
constexpr double handleReach = 8;
constexpr double markReach = 5;
constexpr double shortestDrag = 3;
constexpr QSizeF smallestResize(2, 2);
// In fractions of the image.
constexpr QSizeF smallestMark(0.002, 0.002);

// Grows a side that is too short and leaves longer ones alone. The top left corner stays, so the
// growth goes right and down.
QRectF atLeast(const QRectF& rect, QSizeF size)
{
    return {rect.topLeft(), rect.size().expandedTo(size)};
}

Mark placed(Mark mark, const QRectF& bounds)
{
    bounds.getRect(&mark.x, &mark.y, &mark.width, &mark.height);
    return mark;
}

} // namespace

// The order settles overlaps: panning beats everything, a drawing tool ignores existing marks, and
// the corners of the selected mark come before marks that lie over them. Marks are tried from the
// end of the list, so the later of two overlapping ones is picked.
AnnotationCanvas::Interaction AnnotationCanvas::interactionAt(QPointF point) const
{
    const CanvasGeometry geometry = map();
    if (m_store->panning())
        return {Interaction::pan};
    if (!m_store->selecting())
        return {geometry.content.contains(point) ? Interaction::draw : Interaction::none};
    if (const Mark* selected = m_store->mark())
        if (const auto corner = cornerNear(geometry.rectOf(*selected), point, handleReach))
            return {Interaction::resize, *selected, *corner};
    // What the crop hides cannot be picked.
    if (geometry.content.contains(point))
        for (auto mark = m_scene.marks.crbegin(); mark != m_scene.marks.crend(); ++mark)
            if (geometry.rectOf(*mark).adjusted(-markReach, -markReach, markReach, markReach).contains(point))
                return {Interaction::move, *mark};
    return {};
}

void AnnotationCanvas::showPointer()
{
    // During a drag the kept interaction counts, so the cursor does not change when the pointer
    // runs off the mark.
    const Interaction interaction = m_interaction ? *m_interaction : interactionAt(m_pointer);
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (interaction.kind) {
    case Interaction::none: break;
    case Interaction::move: shape = Qt::SizeAllCursor; break;
    case Interaction::resize: shape = resizeCursor(interaction.corner); break;
    case Interaction::draw: shape = m_store->activeTool == EditorTool::text ? Qt::IBeamCursor : Qt::CrossCursor; break;
    case Interaction::pan: shape = m_interaction ? Qt::ClosedHandCursor : Qt::OpenHandCursor; break;
    }
    if (cursor().shape() != shape)
        setCursor(shape);
}

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = m_pointer = event->position();
    m_panOrigin = m_canvasOffset;
    m_interaction = interactionAt(m_pressedAt);
    if (m_interaction->kind == Interaction::move) {
        // Selecting at the press means that a click too short to move the mark still selects it. A
        // resize needs no such step, as its mark is already the selected one.
        m_store.edit([id = m_interaction->mark.id](EditorFeature::State& state) {
            state.selectedMark = id;
            state.inspector = EditorFeature::objectTab;
        });
    }
    showPointer();
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position();
    // An alert that opens during a drag takes the release away.
    if (m_interaction && !event->buttons().testFlag(Qt::LeftButton))
        abandonDrag();
    if (m_interaction)
        dragTo(m_pointer);
    showPointer();
}

void AnnotationCanvas::dragTo(QPointF point)
{
    const CanvasGeometry geometry = map();
    const QPointF distance = point - m_pressedAt;
    const Mark& mark = m_interaction->mark;
    switch (m_interaction->kind) {
    case Interaction::none: return;
    case Interaction::pan: m_canvasOffset = m_panOrigin + distance; break;
    case Interaction::move: {
        m_preview = geometry.rectOf(mark).translated(distance);
        const QPointF corner = geometry.toPage(m_preview->topLeft());
        m_draft = mark;
        // The preview follows the pointer freely while the draft stays on the page: with width
        // 0.3, a corner at 0.9 becomes min(0.9, 0.7) = 0.7. For a mark wider than the page 1 -
        // width is negative, and the outer max still gives 0.
        m_draft->x = std::max(0.0, std::min(corner.x(), 1 - mark.width));
        m_draft->y = std::max(0.0, std::min(corner.y(), 1 - mark.height));
        break;
    }
    case Interaction::resize:
        // Dragging a corner past the opposite one gives a negative size; normalized() swaps the
        // edges before the minimum applies.
        m_preview = atLeast(withCornerMoved(geometry.rectOf(mark), m_interaction->corner, distance).normalized(),
                            smallestResize);
        m_draft = placed(mark, atLeast(geometry.toPage(*m_preview), smallestMark));
        break;
    case Interaction::draw: {
        m_preview = QRectF(m_pressedAt, point).normalized();
        // Moving the top left corner keeps the right and bottom edges: x -0.1 with width 0.3
        // becomes x 0 with width 0.2.
        QRectF bounds = geometry.toPage(*m_preview);
        // Cut rather than pushed back, so that the corner at which the drag began stays where it is.
        bounds.setTopLeft({std::max(bounds.x(), 0.0), std::max(bounds.y(), 0.0)});
        m_draft = m_store->newMark(m_store->tool(), atLeast(bounds, smallestMark));
        // The normalized rectangle has lost the direction of the drag, so it is kept here: right
        // to left sets reverseX, upwards sets reverseY.
        m_draft->reverseX = distance.x() < 0;
        m_draft->reverseY = distance.y() < 0;
        break;
    }
    }
    update();
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_interaction)
        return;
    m_pointer = event->position();
    // Applies the release point itself, which may differ from that of the last move.
    dragTo(m_pointer);
    const Interaction interaction = *std::exchange(m_interaction, std::nullopt);
    m_preview.reset();
    // Measured straight from press to release, so a long drag that returns to within 3 points
    // counts as a click and its draft is dropped.
    if (QLineF(m_pressedAt, m_pointer).length() < shortestDrag) {
        m_draft.reset();
        click(interaction, m_pointer);
    } else if (m_draft) {
        finishDrag(interaction, *m_draft);
    }
    showPointer();
}

// The page has not been edited yet, so forgetting the drag is enough to undo it. A pan keeps the
// offset it has reached.
void AnnotationCanvas::abandonDrag()
{
    m_interaction.reset();
    m_preview.reset();
    m_draft.reset();
    update();
}

void AnnotationCanvas::click(const Interaction& interaction, QPointF point)
{
    if (interaction.kind == Interaction::none && m_store->selecting())
        m_store.bind (&EditorFeature::State::selectedMark)(std::nullopt);
    if (interaction.kind == Interaction::draw && placesOnClick(m_store->activeTool)) {
        const QPointF at = map().toPage(point);
        // QSizeF makes the ratio below a real division: 1600 by 900 gives about 1.78 instead of 1.
        // Without a picture the ratio is 1.
        const QSizeF image = m_picture->size().value_or(QSize(1, 1));
        m_store.send(EditorFeature::PlaceMark{m_store->tool(), {at.x(), at.y()}, image.width() / image.height()});
    }
}

// A pan can arrive with the draft of an earlier drag that the picture does not show yet. No case
// matches it, so that edit is not sent twice.
void AnnotationCanvas::finishDrag(const Interaction& interaction, const Mark& draft)
{
    using Edit = EditorFeature::Edit;
    if (interaction.kind == Interaction::draw && markKind(m_store->activeTool))
        m_store.send(Edit{FrameChange::AddMark{draft}});
    if (interaction.kind == Interaction::move)
        m_store.send(Edit{FrameChange::Mark{draft.id, MarkChange::Position{draft.x, draft.y}}});
    if (interaction.kind == Interaction::resize)
        m_store.send(
            Edit{FrameChange::Mark{draft.id, MarkChange::Bounds{draft.x, draft.y, draft.width, draft.height}}});
}

} // namespace lumagrid
