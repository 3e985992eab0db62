/*
 * Paints the check box and the switch by hand and builds the segments from `Button`s. A click
 * passes the wanted value to `onChange` and changes nothing on screen; the new state shows once
 * the owner answers with `setValue`. An owner that ignores the report thus leaves the control as
 * it was, and `setValue` itself reports nothing back.
 */
#include "Choices.h"

#include "Symbols.h"

#include <QBoxLayout>
#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr int boxSize = 15;
static constexpr int labelGap = 7;
static constexpr QSize trackSize(28, 16);

WorkspaceCheckbox::WorkspaceCheckbox(const QString& title, std::function<void(bool)> onChange, bool showsLabel)
    : QCheckBox(title), m_showsLabel(showsLabel), m_onChange(std::move(onChange))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

QSize WorkspaceCheckbox::sizeHint() const
{
    // With a label the width is 15 + 7 + the text + 1, which matches the offset at which
    // `paintEvent` starts the text.
    return {boxSize + (m_showsLabel ? labelGap + fontMetrics().horizontalAdvance(text()) + 1 : 0),
            m_showsLabel ? 21 : boxSize};
}

void WorkspaceCheckbox::paintBox(QPainter& painter, const QRectF& box, bool on)
{
    RoundedBox{on ? ink : white, on ? ink : border.darker(125), 4}.paint(painter, box);
    if (on)
        paintSymbol(painter, box, "checkmark", int(box.width()) - 2, white);
}

void WorkspaceCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    const QRect box(0, (height() - boxSize) / 2, boxSize, boxSize);
    paintBox(painter, box, isChecked());
    paintFocusRing(painter, this, box, 4);
    painter.setPen(ink);
    if (m_showsLabel)
        painter.drawText(rect().adjusted(boxSize + labelGap, 0, 0, 0), Qt::AlignVCenter, text());
}

WorkspaceSwitch::WorkspaceSwitch(const QString& title, std::function<void(bool)> onChange, bool showsLabel)
    : WorkspaceCheckbox(title, std::move(onChange), showsLabel)
{
    // The track is painted at the right edge and the title at the left, so a labelled switch takes
    // the spare width of its row. Without a label it keeps the fixed policy of the check box.
    if (showsLabel)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize WorkspaceSwitch::sizeHint() const
{
    return {trackSize.width() + (m_showsLabel ? labelGap + fontMetrics().horizontalAdvance(text()) + 1 : 0), 22};
}

void WorkspaceSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    const QRect track(QPoint(width() - trackSize.width(), (height() - trackSize.height()) / 2), trackSize);
    const QColor tint = isChecked() ? ink : border.darker(112);
    // Under the pointer a switch that is on gets lighter and one that is off gets darker, because
    // `lighter` with a factor below 100 darkens. A disabled switch doesn't react.
    RoundedBox{.fill = isEnabled() && underMouse() ? tint.lighter(isChecked() ? 150 : 94) : tint, .radius = 8}.paint(
        painter, track);
    // The knob is 12 wide in a track of 28 by 16: offset 2 leaves 2 free at the left, and offset
    // 14 leaves 28 - 14 - 12 = 2 at the right.
    RoundedBox{.fill = white, .radius = 6}.paint(painter,
                                                 QRect(track.left() + (isChecked() ? 14 : 2), track.top() + 2, 12, 12));
    paintFocusRing(painter, this, track, 8);
    painter.setPen(ink);
    if (m_showsLabel)
        painter.drawText(rect(), Qt::AlignVCenter, text());
}

static ButtonStyle segmentStyle(bool chosen)
{
    // The height leaves out 4 for the padding of 2 above and below that the row in
    // `WorkspaceSegments` adds, so the whole control comes to `controlHeight`.
    return {.box = chosen ? RoundedBox{white, border, 4} : RoundedBox{.radius = 4},
            .color = chosen ? ink : muted,
            .height = controlHeight - 4,
            .padding = 3,
            .wide = true};
}

WorkspaceSegments::WorkspaceSegments(const QStringList& options, const std::function<void(QString)>& onChange)
    : Surface({.fill = canvas, .radius = 6})
{
    std::vector<ui::Item> items;
    for (const QString& option : options) {
        // The lambda holds its own copies of `option` and `onChange`, as both references end
        // before a click can come. It reports the option itself, not the localized text on the
        // segment.
        auto* segment = ui::button(localized(option), [=] { onChange(option); }, segmentStyle(false));
        segment->setChoiceRole(QAccessible::RadioButton);
        m_segments.emplace_back(option, segment);
        items.push_back(ui::fill(segment));
    }
    ui::row(this, items, {.spacing = 2, .padding = 2});
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void WorkspaceSegments::setValue(const QString& option)
{
    // Style and chosen state go together, one for the eye and one for screen readers. An option
    // that isn't in the list leaves no segment chosen.
    for (const auto& [value, segment] : m_segments) {
        segment->setButtonStyle(segmentStyle(value == option));
        segment->setChosen(value == option);
    }
}

} // namespace lumagrid
