/*
 * Draws the page and what lies over it, and decides when a repaint is due. Each state is condensed
 * into a Scene, and a repaint follows when that differs from the last one. Painting goes from the
 * picture through the draft mark and the outline to the dashed preview. Drawing and hit testing
 * both take their geometry from map(), so they agree on where a mark lies.
 */
#include "AnnotationCanvas.h"

#include <Statehold/MarkRenderer.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QHideEvent>

namespace lumagrid {

AnnotationCanvas::AnnotationCanvas(StoreOf<EditorFeature> store, std::shared_ptr<PagePicture> picture)
    : m_store(std::move(store)), m_picture(std::move(picture))
{
    setAccessibleName(tr("Page canvas"));
    // Holds because paintEvent begins by filling the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumHeight(200);
    m_store.observe(this, [this](const EditorFeature::State& state) { render(state); });
}

CanvasGeometry AnnotationCanvas::map() const
{
    return CanvasGeometry::fitted(m_picture->size().value_or(QSize()), m_scene.crop.value_or(FrameCrop()), size(),
                                  m_scene.zoom, m_canvasOffset);
}

void AnnotationCanvas::render(const EditorFeature::State& state)
{
    const CaptureFrame* page = state.frame();
    if (!page)
        return;
    // What was just drawn is outlined too, so that one sees what the inspector speaks of; only the select tool resizes.
    const Scene scene{page->filename,    page->marks, page->crop, state.panning() ? std::nullopt : state.selectedMark,
                      state.selecting(), state.zoom};
    // Coming back to zoom 1 centres the page again; at a steady zoom of 1 the offset is left
    // alone.
    if (scene.zoom == 1 && m_scene.zoom != 1)
        m_canvasOffset = {};
    // The scene is replaced before showPointer, whose hit test reads the marks from it.
    if (std::exchange(m_scene, scene) != scene) {
        m_current = false;
        update();
    }
    showPointer();
}

void AnnotationCanvas::hideEvent(QHideEvent* event)
{
    abandonDrag();
    m_current = false;
    // A spontaneous hide comes from the window system, such as minimizing, and keeps the offset; a
    // hide by the program resets it.
    if (!event->spontaneous())
        m_canvasOffset = {};
}

void AnnotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), WorkspaceTheme::canvas);
    const CanvasGeometry geometry = map();
    const bool shown = m_picture->paint(painter, this, geometry);
    m_current = shown && m_picture->isCurrent();
    // The draft bridges the time between the edit and a picture that contains it. During a drag it
    // must stay, as no picture can show it yet.
    if (m_current && !m_interaction)
        m_draft.reset();
    if (!shown)
        return;

    painter.setRenderHint(QPainter::Antialiasing);
    if (m_draft)
        paintDraft(painter);
    if (const Mark* mark = findById(m_scene.marks, m_scene.outlined)) {
        painter.setPen(QPen(WorkspaceTheme::highlight, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRect(geometry.rectOf(*mark));
        if (m_scene.handles)
            paintHandles(painter, geometry.rectOf(*mark), 8, WorkspaceTheme::highlight);
    }
    if (m_preview) {
        QPen dashes(WorkspaceTheme::accent, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dash lengths in pen widths, so 5 / 1.5 gives dashes and gaps of 5 points.
        dashes.setDashPattern({5 / dashes.widthF(), 5 / dashes.widthF()});
        painter.setPen(dashes);
        painter.drawRect(*m_preview);
    }
    paintFocusRing(painter, this, rect());
}

void AnnotationCanvas::paintDraft(QPainter& painter) const
{
    const CanvasGeometry geometry = map();
    const QRectF image = geometry.imageRect();
    const QSize pixels = m_picture->size().value_or(QSize(1, 1));
    painter.save();
    painter.setClipRect(geometry.content);
    painter.setOpacity(m_interaction ? 0.6 : 1);
    painter.translate(image.topLeft());
    // Lets the mark be drawn in image pixels: 1600 pixels shown 800 points wide give a scale of
    // 0.5.
    painter.scale(image.width() / pixels.width(), image.height() / pixels.height());
    MarkRenderer::draw(painter, *m_draft, pixels);
    painter.restore();
}

} // namespace lumagrid
