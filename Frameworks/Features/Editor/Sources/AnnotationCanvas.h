#pragma once

#include "Corner.h"
#include "PagePicture.h"

namespace lumagrid {

/// Shows the selected page, and turns presses and drags into new, moved and resized annotations.
class AnnotationCanvas : public QWidget {
public:
    AnnotationCanvas(StoreOf<EditorFeature> store, std::shared_ptr<PagePicture> picture);

    /// Where the page lies now.
    CanvasGeometry map() const;
    /// Whether the last repaint showed the page as it is, at full sharpness.
    bool isCurrent() const { return m_current; }

private:
    /// What a press has begun.
    struct Interaction {
        enum Kind { none, move, resize, draw, pan };

        Kind kind = none;
        /// As it was at the press.
        Mark mark;
        Corner corner = Corner::topLeft;
    };

    /// Everything of the state that shows on the canvas.
    struct Scene {
        QString file;
        QList<Mark> marks;
        std::optional<FrameCrop> crop;
        std::optional<QUuid> outlined;
        /// Whether the corners of the outlined annotation can be dragged.
        bool handles = false;
        double zoom = 1;
        bool operator==(const Scene&) const = default;
    };

    void render(const EditorFeature::State& state);
    void paintEvent(QPaintEvent*) override;
    void paintDraft(QPainter& painter) const;
    void hideEvent(QHideEvent* event) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    Interaction interactionAt(QPointF point) const;
    void dragTo(QPointF point);
    void click(const Interaction& interaction, QPointF point);
    void finishDrag(const Interaction& interaction, const Mark& draft);
    void abandonDrag();
    void showPointer();

    StoreOf<EditorFeature> m_store;
    std::shared_ptr<PagePicture> m_picture;
    Scene m_scene;
    bool m_current = false;
    QPointF m_canvasOffset, m_panOrigin;
    QPointF m_pressedAt, m_pointer;
    std::optional<Interaction> m_interaction;
    std::optional<QRectF> m_preview;
    /// The mark that the drag will make. It stays until the picture shows it.
    std::optional<Mark> m_draft;
};

} // namespace lumagrid
