/*
 * Draws a session's status as small text on a tinted capsule. The widget and the painted list rows
 * share sizeOf and paint, so both look the same.
 */
#include "HistoryStatusBadge.h"

#include <Stylekit/Stylekit.h>

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

static TextStyle styleOf(HistorySession::Status status)
{
    // Indexed by the status, so the order must follow the enum: active is blue and failed, the
    // fifth, takes `danger`.
    const std::array colors{QColor::fromRgbF(0.16F, 0.42F, 0.85F), success, warning, muted, danger};
    return {.size = 9, .weight = QFont::DemiBold, .color = colors[size_t(status)], .alignment = Qt::AlignHCenter};
}

void HistoryStatusBadge::setStatus(HistorySession::Status status)
{
    // m_status starts empty, so the first call goes through whatever the status is.
    if (std::exchange(m_status, status) == status)
        return;
    setAccessibleName(localized(rawValue(status)));
    setFixedSize(sizeOf(status));
    update();
}

QSize HistoryStatusBadge::sizeOf(HistorySession::Status status)
{
    const TextStyle style = styleOf(status);
    const QFontMetrics metrics(WorkspaceTheme::font(style.size, style.weight));
    // Leaves 6 on either side of the text and 2 above and below.
    return {metrics.horizontalAdvance(localized(rawValue(status))) + 12, metrics.height() + 4};
}

void HistoryStatusBadge::paint(QPainter& painter, const QRect& rect, HistorySession::Status status)
{
    const TextStyle style = styleOf(status);
    // Half the height as radius makes the ends round.
    RoundedBox{.fill = withOpacity(style.color, 0.1), .radius = rect.height() / 2.0}.paint(painter, rect);
    paintText(painter, rect, localized(rawValue(status)), style);
}

void HistoryStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_status)
        paint(painter, rect(), *m_status);
}

} // namespace lumagrid
