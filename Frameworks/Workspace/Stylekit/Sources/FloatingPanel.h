#pragma once

#include "WorkspaceTheme.h"

#include <QWidget>

namespace lumagrid {

/// A small rounded window above all others that never takes the focus, and is dragged by its background.
class FloatingPanel : public QWidget {
public:
    /// `box` must be opaque and have a border.
    explicit FloatingPanel(const QString& title,
                           const RoundedBox& box = {WorkspaceTheme::white, WorkspaceTheme::border.darker(125), 10});

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    RoundedBox m_box;
    QPoint m_grabbedAt;
};

} // namespace lumagrid
