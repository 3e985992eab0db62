#pragma once

#include <QPropertyAnimation>
#include <QWidget>

namespace lumagrid {

/// The notice above the website screen's heading during a run. It fades in and out.
class CapturingBadge : public QWidget {
public:
    CapturingBadge();
    void setShown(bool shown);

private:
    void paintEvent(QPaintEvent*) override;

    bool m_shown = false;
    QPropertyAnimation m_fade;
};

} // namespace lumagrid
