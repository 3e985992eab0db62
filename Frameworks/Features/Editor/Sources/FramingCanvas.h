#pragma once

#include "Corner.h"
#include "PagePicture.h"

namespace lumagrid {

/// The whole image with the framed region on it, which is resized by its corners, moved, or drawn anew.
class FramingCanvas : public QWidget {
public:
    /// The room around the image, which the handles reach into.
    static constexpr int padding = 32;

    /// `change` is given regions that may reach beyond the image.
    FramingCanvas(std::shared_ptr<PagePicture> picture, std::function<void(FrameCrop)> change);
    void setValue(const FrameCrop& region, std::optional<FramePoint> focusPoint);
    CanvasGeometry map() const;

private:
    struct Drag {
        QPointF start;
        FrameCrop origin;
        std::optional<Corner> handle;
        bool inside;
    };

    std::optional<Drag> dragAt(QPointF point) const;
    FrameCrop proposal(QPointF point) const;

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    std::shared_ptr<PagePicture> m_picture;
    std::function<void(FrameCrop)> m_change;
    FrameCrop m_region;
    std::optional<FramePoint> m_focusPoint;
    std::optional<Drag> m_drag;
};

} // namespace lumagrid
