/*
 * Draws a captioned spinner on a rounded box and fades it through an opacity effect. setShown
 * picks the target, and the widget is hidden only when a fade to nothing has finished.
 */
#include "CapturingBadge.h"

#include <Stylekit/Stylekit.h>

#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

/// Around the badge itself: its distance from the corner, and room for its shadow.
static constexpr QMargins surround(6, 10, 12, 6);

CapturingBadge::CapturingBadge()
{
    setContentsMargins(surround);
    ui::row(this,
            {new ActivitySpinner(accent, 10),
             ui::text(tr("Capturing screenshots…"), {.size = 11, .weight = QFont::Medium, .color = accent})},
            {.spacing = 6, .padding = {12, 7}});
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();

    auto* opacity = new QGraphicsOpacityEffect(this);
    opacity->setOpacity(0);
    setGraphicsEffect(opacity);
    m_fade.setTargetObject(opacity);
    m_fade.setPropertyName("opacity");
    m_fade.setDuration(200);
    connect(&m_fade, &QPropertyAnimation::finished, this, [this] { setVisible(m_shown); });
}

void CapturingBadge::setShown(bool shown)
{
    if (std::exchange(m_shown, shown) == shown)
        return;
    // Starting a running animation does nothing, so it is stopped first. With no start value set,
    // the new fade begins at the present opacity, and a reversal halfway does not jump.
    m_fade.stop();
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    show();
    m_fade.start();
}

void CapturingBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Four faint boxes overlap into a soft shadow. The widest reaches 5 pixels below the badge,
    // within the bottom margin of 6.
    for (int spread = 1; spread <= 4; ++spread)
        RoundedBox{.fill = withOpacity(Qt::black, 0.015), .radius = 6.0 + spread}.paint(
            painter, contentsRect().adjusted(-spread, 1 - spread, spread, 1 + spread));
    RoundedBox{.fill = QColor::fromRgbF(0.99F, 0.94F, 0.93F), .radius = 6}.paint(painter, contentsRect());
}

} // namespace lumagrid
