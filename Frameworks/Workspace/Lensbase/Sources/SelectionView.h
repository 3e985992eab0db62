#pragma once

#include "PickerWindow.h"

#include <array>
#include <variant>

namespace lumagrid {

/// The content of the drag-to-select picker. With a `confirmTitle` the selection can be adjusted, and waits for that
/// button; without, releasing the mouse takes it.
class SelectionView : public QWidget {
public:
    SelectionView(QRectF initial, const std::optional<QString>& confirmTitle, PickerWindow::Finish done);

private:
    /// Drawing, and dragging a corner, both span the pointer and a fixed point.
    struct Span {
        QPointF fixed;
    };
    struct Move {
        QPointF start;
        QRectF from;
    };
    using Drag = std::variant<Span, Move>;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { refresh(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    bool isUsable() const { return m_selection.width() >= 4 && m_selection.height() >= 4; }
    bool isAdjustable() const { return m_confirm && isUsable(); }
    std::array<QPointF, 4> corners() const;
    Drag dragAt(QPointF point) const;
    void refresh();

    PickerWindow::Finish m_done;
    QWidget* m_confirm = nullptr;
    QRectF m_selection;
    std::optional<Drag> m_drag;
};

} // namespace lumagrid
