#pragma once

#include <QWidget>

namespace lumagrid {

/// A small rounded window above all others that never takes the focus, and is dragged by its background.
class FloatingPanel : public QWidget {
public:
    explicit FloatingPanel(const QString& title);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_grabbedAt;
};

} // namespace lumagrid
