#pragma once

#include "CustomAreaPickerModel.h"

#include <QWidget>

#include <variant>

namespace lumagrid {

class CustomAreaToolbar;

/// The content of the custom area picker: the area with its handles on the dimmed display, and the toolbar beside it.
class AreaSelectionView : public QWidget {
public:
    explicit AreaSelectionView(CustomAreaPickerModel model);

private:
    struct Create {
        QPointF start;
    };
    struct Move {
        QPointF start;
        QRectF area;
    };
    using Mode = std::variant<std::monostate, Create, Move, CustomAreaGeometry::Handle>;

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { layoutBar(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    /// What a press at the point would begin.
    Mode modeAt(QPointF point) const;
    void showCursorAt(QPointF point);
    void layoutBar();

    CustomAreaPickerModel m_model;
    CustomAreaToolbar* m_bar;
    Mode m_mode;
};

} // namespace lumagrid
