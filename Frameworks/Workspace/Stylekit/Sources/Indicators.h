#pragma once

#include "WorkspaceTheme.h"

#include <QBasicTimer>
#include <QProgressBar>

namespace lumagrid {

/// A turning arc. It costs nothing while hidden.
class ActivitySpinner : public QWidget {
public:
    explicit ActivitySpinner(QColor color = WorkspaceTheme::muted, int size = 14);

private:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

    QColor m_color;
    QBasicTimer m_timer;
    int m_angle = 0;
};

/// A thin bar that shows one fraction.
class ThinProgressBar : public QProgressBar {
public:
    ThinProgressBar();
    void setFraction(double fraction) { setValue(qRound(qBound(0.0, fraction, 1.0) * maximum())); }

private:
    void paintEvent(QPaintEvent*) override;
};

} // namespace lumagrid
