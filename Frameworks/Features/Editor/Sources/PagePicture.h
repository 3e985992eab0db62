#pragma once

#include "CanvasGeometry.h"
#include "EditorFeature.h"

#include <QPainter>
#include <QWidget>

namespace lumagrid {

/// The selected page as an export shows it, and bare while it is being framed. Workers decode it once, reduce it to the
/// size on screen and draw the marks on that, so an edit costs the same on any page; painting only copies the newest.
class PagePicture {
public:
    explicit PagePicture(StoreOf<EditorFeature> store) : m_store(std::move(store)) {}

    /// In pixels; nothing when there is no page, or its image is missing or damaged.
    std::optional<QSize> size();
    /// Paints what there is, and has `viewer` painted again when there is better. False while that is still the page
    /// that was selected before, or nothing.
    bool paint(QPainter& painter, QWidget* viewer, const CanvasGeometry& geometry);
    /// Whether what was last painted was the page as it is, at full sharpness.
    bool isCurrent() const { return m_layers.content == m_wanted; }
    /// Frees the pixels.
    void release();

private:
    struct Content {
        QString path;
        QList<Mark> marks;
        QSize size;
        bool operator==(const Content&) const = default;
    };
    struct Layers {
        Content content;
        QImage source, reduced, rendered;
    };

    static Layers updated(Layers layers, const Image& image, const Content& wanted);
    Task<> catchUp();
    void paintLayers(QPainter& painter, const QRectF& visible) const;

    StoreOf<EditorFeature> m_store;
    Image m_image;
    Content m_wanted;
    Layers m_layers;
    CanvasGeometry m_geometry;
    QPointer<QWidget> m_viewer;
    TaskHandle m_work;
    TaskScope m_tasks;
};

} // namespace lumagrid
