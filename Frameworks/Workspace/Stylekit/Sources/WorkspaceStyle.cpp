/*
 * Paints and measures Qt's own widgets, and hands whatever it doesn't treat itself to the base
 * style. Fields, frames, buttons and spin boxes take their colours from `fieldBox`, so that they
 * change alike with focus and when disabled. Menu items and horizontal sliders have painters of
 * their own. The geometry of a scroll bar is worked out in `subControlRect`, which the drawing
 * code asks for the handle. Sizes in `sizeFromContents` and `pixelMetric` have to agree with the
 * offsets that the painters use.
 */
#include "WorkspaceStyle.h"

#include "Fields.h"
#include "Symbols.h"

#include <QPainter>
#include <QStyleOption>

namespace lumagrid {

using namespace WorkspaceTheme;

namespace {

// The colours of a field by its state: a problem goes before the focus, and a disabled field shows
// neither. Only callers that pass the widget can get the look of a problem, as the option doesn't
// carry it.
RoundedBox fieldBox(const QStyleOption& option, const QWidget* widget = nullptr)
{
    const bool enabled = option.state & QStyle::State_Enabled;
    // Tinted as well as outlined: a field with the focus is outlined in a red of its own.
    if (const auto* field = dynamic_cast<const TextField*>(widget); enabled && field && field->hasProblem())
        return {withOpacity(danger, 0.07), danger, controlRadius, 1.5};
    return {enabled ? white : sidebar, enabled && (option.state & QStyle::State_HasFocus) ? accent : border,
            controlRadius};
}

// Draws one row of a menu. A separator with text is a heading, one without is a line. The text
// holds the label and, after a tab, the shortcut.
void drawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter)
{
    const QRect rect = item.rect;
    if (item.menuItemType == QStyleOptionMenuItem::Separator && item.text.isEmpty()) {
        painter.fillRect(rect.left() + 6, rect.center().y(), rect.width() - 12, 1, border);
        return;
    }
    const bool heading = item.menuItemType == QStyleOptionMenuItem::Separator;
    const bool enabled = item.state & QStyle::State_Enabled;
    if (enabled && (item.state & QStyle::State_Selected))
        RoundedBox{.fill = selection, .radius = 4}.paint(painter, rect);

    painter.save();
    // A heading keeps its full strength even if its state is disabled, as it is no command that
    // could be unavailable.
    painter.setOpacity(enabled || heading ? 1 : disabledOpacity);
    const QRect leading(rect.left() + 8, rect.top(), 14, rect.height());
    // The check mark takes the place of the icon, so a checked item doesn't show its icon.
    if (item.checked)
        paintSymbol(painter, leading, "checkmark", 13);
    else
        item.icon.paint(&painter, leading);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        paintSymbol(painter, QRect(rect.right() - 20, rect.top(), 14, rect.height()), "chevron.right", 10, muted);

    // The leading column ends at 8 + 14 = 22, so indented labels start at 28. One item with an
    // icon or a check box indents all labels of its menu, which keeps them in line.
    const bool indented = !heading && (item.menuHasCheckableItems || item.maxIconWidth > 0);
    const QRect text = rect.adjusted(indented ? 28 : 10, 0, -10, 0);
    painter.setFont(heading ? font(10, QFont::Medium) : item.font);
    painter.setPen(heading ? muted : ink);
    // "Redo\tCtrl+Shift+Z" puts "Redo" on the left and "Ctrl+Shift+Z" on the right. Without a tab
    // the second part is empty.
    painter.drawText(text, Qt::AlignVCenter | Qt::TextHideMnemonic, item.text.section('\t', 0, 0));
    painter.setPen(muted);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignRight, item.text.section('\t', 1));
    painter.restore();
}

// The track is 4 high and centred on the handle. Its tinted part ends at the handle's centre, so
// the handle has to be painted last to cover that end.
void drawSlider(const QStyleOptionSlider& slider, const QRectF& handle, QPainter& painter, const QWidget* widget)
{
    const QRectF track(slider.rect.left(), handle.center().y() - 2, slider.rect.width(), 4);
    const QColor tint = slider.state & QStyle::State_Enabled ? ink : withOpacity(ink, disabledOpacity);
    RoundedBox{.fill = border, .radius = 2}.paint(painter, track);
    RoundedBox{.fill = tint, .radius = 2}.paint(painter,
                                                QRectF(track.topLeft(), QPointF(handle.center().x(), track.bottom())));
    const bool focused = widget && showsFocus(widget);
    // Half the width as the radius makes a square handle a circle, which is why `pixelMetric`
    // gives the handle the same length and thickness.
    RoundedBox{white, focused ? accent : tint, handle.width() / 2, focused ? 2.5 : 1.5}.paint(painter, handle);
}

} // namespace

void WorkspaceStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    switch (element) {
    case PE_PanelLineEdit:
        // A line edit without a frame has a line width of 0 and gets no background either, so that
        // it can lie inside a box that something else draws.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0)
            fieldBox(*option, widget).paint(*painter, option->rect);
        return;
    case PE_Frame:
        // Only the outline, as a fill could cover what the framed widget shows.
        return RoundedBox{.border = fieldBox(*option).border, .radius = controlRadius}.paint(*painter, option->rect);
    case PE_PanelButtonCommand:
        return RoundedBox{option->state & State_Sunken ? selection : white, fieldBox(*option).border, controlRadius}
            .paint(*painter, option->rect);
    case PE_PanelMenu: return RoundedBox{white, border.darker(110)}.paint(*painter, option->rect);
    case PE_PanelTipLabel: return painter->fillRect(option->rect, ink);
    // Left empty on purpose: the panel of a menu already has its border, and Fusion's focus
    // rectangle would come on top of our own signs of focus.
    case PE_FrameMenu:
    case PE_FrameFocusRect:
    case PE_PanelScrollAreaCorner: return;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void WorkspaceStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    // Null for other kinds of option, so it is tested before use.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item) {
        drawMenuItem(*item, *painter);
    } else if (element == CE_MenuBarItem || element == CE_MenuBarEmptyArea) {
        const QRect rect = option->rect;
        painter->fillRect(rect, sidebar);
        // Items and the empty area both draw this line at their lower edge, and so it runs through
        // the whole menu bar. The highlight and the text below stay clear of it.
        painter->fillRect(rect.left(), rect.bottom(), rect.width(), 1, border);
        if (element == CE_MenuBarEmptyArea || !item)
            return;
        if (option->state & State_Selected)
            RoundedBox{.fill = selection, .radius = 4}.paint(*painter, rect.adjusted(1, 2, -1, -3));
        painter->setPen(ink);
        painter->drawText(rect.adjusted(0, 0, 0, -1), Qt::AlignCenter | Qt::TextHideMnemonic, item->text);
    } else {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void WorkspaceStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar) {
        // From a bar 10 thick, 2 off each side leaves a handle 6 thick, which the radius of 3
        // rounds fully.
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
        const bool active = option->state & (State_MouseOver | State_Sunken);
        RoundedBox{.fill = withOpacity(ink, active ? 0.45 : 0.2), .radius = 3}.paint(*painter, handle);
    } else if (control == CC_Slider && slider && slider->orientation == Qt::Horizontal) {
        // Vertical sliders go to the base style, since `drawSlider` lays its track from left to
        // right.
        drawSlider(*slider, subControlRect(control, option, SC_SliderHandle, widget), *painter, widget);
    } else if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
               spin && control == CC_SpinBox) {
        fieldBox(*option).paint(*painter, option->rect);
        if (spin->buttonSymbols == QAbstractSpinBox::NoButtons)
            return;
        paintSymbol(*painter, subControlRect(control, option, SC_SpinBoxUp, widget), "chevron.up", 9, muted);
        paintSymbol(*painter, subControlRect(control, option, SC_SpinBoxDown, widget), "chevron.down", 9, muted);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

// Lays out scroll bars; the parts of other controls stay where the base style has them. Groove,
// handle and pages share one calculation, so the two pages fill exactly what the handle leaves
// free.
QRect WorkspaceStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                     const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, part, widget);

    // A scroll bar without arrows.
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? bar->rect.width() : bar->rect.height();
    // Taken as double, since the difference between two far apart int limits can overflow.
    const double range = double(bar->maximum) - bar->minimum;
    // The handle's share of the bar is the page's share of the whole: with a length of 200, a
    // range of 300 and a page of 100 it is 200 * 100 / 400 = 50. It is at least 28, to be easy to
    // grab, but never longer than the bar. The 1.0 prevents a division by zero when range and page
    // are both 0.
    const int handle =
        std::min(length, std::max(28, int(length * (bar->pageStep / std::max(1.0, range + bar->pageStep)))));
    // The handle can travel over length - handle. In the example above that is 150, so position
    // 150 of 0 to 300 starts at 75, and the page after the handle runs from 125 to 200.
    const int start =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle, bar->upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(from, 0, size, bar->rect.height()) : QRect(0, from, bar->rect.width(), size);
    };
    switch (part) {
    case SC_ScrollBarGroove: return span(0, length);
    case SC_ScrollBarSlider: return span(start, handle);
    case SC_ScrollBarSubPage: return span(0, start);
    case SC_ScrollBarAddPage: return span(start + handle, length - start - handle);
    // The arrows get an empty rectangle, and so can't be pressed.
    default: return {};
    }
}

QSize WorkspaceStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const
{
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && type == CT_MenuItem) {
        const bool line = item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty();
        // The 56 hold the 28 in front of an indented label and the arrow of a submenu, which
        // `drawMenuItem` places about 20 from the right edge.
        return {std::max(size.width(), item->fontMetrics.horizontalAdvance(item->text.section('\t', 0, 0))) + 56,
                line ? 9 : 26};
    }
    if (type == CT_MenuBarItem)
        return {size.width() + 20, 26};
    const QSize usual = QProxyStyle::sizeFromContents(type, option, size, widget);
    const bool control = type == CT_LineEdit || type == CT_PushButton || type == CT_SpinBox || type == CT_ComboBox;
    // Raises the height only; a width of 0 leaves the usual width as it is.
    return control ? usual.expandedTo({0, controlHeight}) : usual;
}

int WorkspaceStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return 10;
    case PM_SliderLength:
    case PM_SliderThickness: return 14;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_ToolTipLabelFrameWidth: return 4;
    case PM_MenuBarItemSpacing: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int WorkspaceStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* answer) const
{
    switch (hint) {
    // A left click on the track moves the handle there at once, instead of by a page.
    case SH_Slider_AbsoluteSetButtons: return Qt::LeftButton;
    case SH_Menu_Scrollable: return true;
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut: return false;
    default: return QProxyStyle::styleHint(hint, option, widget, answer);
    }
}

} // namespace lumagrid
