#pragma once

#include <QWidget>

#include <functional>

namespace lumagrid {

/// A hairline between two columns that is dragged, or moved with the arrow keys, to set the width of one of them:
/// the left one, or the right one if `reversed`.
class WorkspaceResizeDivider : public QWidget {
public:
    WorkspaceResizeDivider(const QString& name, std::function<void(double)> onChange, bool reversed = false);
    /// The width in use and the range that it may take.
    void setValue(double current, double minimum, double maximum);

private:
    class Grip;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeFrom(double width, double distance) const;

    std::function<void(double)> m_onChange;
    bool m_reversed;
    double m_current = 0, m_minimum = 0, m_maximum = 0;
    Grip* m_grip = nullptr;
};

} // namespace lumagrid
