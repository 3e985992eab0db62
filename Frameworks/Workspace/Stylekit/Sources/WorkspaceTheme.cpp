/*
 * Supplies the fonts and colour helpers of the look, sets the look up for the whole application,
 * and paints the rounded boxes and focus rings that controls share. `install` makes the style,
 * which draws with the same colours and `RoundedBox`. Focus is shown through `showsFocus`, which
 * depends on the keyboard navigation that `install` starts last.
 */
#include "WorkspaceTheme.h"

#include "AccessibleMenus.h"
#include "KeyboardNavigation.h"
#include "Localization.h"
#include "WorkspaceStyle.h"

#include <QApplication>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

namespace lumagrid {

QFont WorkspaceTheme::font(int size, QFont::Weight weight)
{
    QFont font("Inter");
    font.setPixelSize(size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QFont WorkspaceTheme::monospacedFont(int size)
{
    QFont monospaced = font(size);
    monospaced.setFamily("monospace");
    // The strategy is passed along because the call would otherwise reset it to the default and
    // lose what `font` has set.
    monospaced.setStyleHint(QFont::Monospace, monospaced.styleStrategy());
    return monospaced;
}

// Multiplies the opacity that the colour already has: 0.5 of a half transparent colour gives 0.25.
QColor WorkspaceTheme::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

void WorkspaceTheme::install()
{
    // In Qt's order: window text, button, light, dark, mid, text, bright text, base, window.
    QPalette palette(ink, white, white, muted, border, ink, white, white, white);
    palette.setColor(QPalette::AlternateBase, sidebar);
    palette.setColor(QPalette::Highlight, QColor(0xF8, 0xD9, 0xD3));
    palette.setColor(QPalette::HighlightedText, ink);
    palette.setColor(QPalette::PlaceholderText, withOpacity(muted, 0.75));
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::ToolTipBase, ink);
    palette.setColor(QPalette::ToolTipText, white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withOpacity(ink, disabledOpacity));

    // The application takes ownership of the style.
    QApplication::setStyle(new WorkspaceStyle);
    QApplication::setPalette(palette);
    QApplication::setFont(font());
    QToolTip::setPalette(palette);
    QToolTip::setFont(font(11));
    installWording();
    installAccessibleMenus();
    KeyboardNavigation::install();
}

void RoundedBox::paint(QPainter& painter, const QRectF& rect) const
{
    // A pen is centred on its path, so the path moves inwards by half the border to keep all of it
    // inside. A border of 1 and a radius of 5 give an inset of 0.5 and a corner of 4.5.
    const double inset = border.alpha() > 0 ? borderWidth / 2 : 0;
    // The inner maximum keeps the upper limit from falling below 0 for a rectangle of negative
    // size, as std::clamp requires.
    const double corner = std::clamp(radius - inset, 0.0, std::max(0.0, std::min(rect.width(), rect.height()) / 2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(inset > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush());
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    painter.restore();
}

bool showsFocus(const QWidget* widget)
{
    return widget->hasFocus() && KeyboardNavigation::isInUse();
}

// The accent ring takes the outer 2 pixels and the white line the third, with a radius smaller by
// 2 so that the curves run parallel.
void paintFocusRing(QPainter& painter, const QWidget* widget, const QRectF& rect, double radius)
{
    if (!showsFocus(widget))
        return;
    // The white line inside is what shows on a control that has the accent colour itself.
    RoundedBox{.border = WorkspaceTheme::white, .radius = std::max(radius - 2, 0.0)}.paint(painter,
                                                                                           rect.adjusted(2, 2, -2, -2));
    RoundedBox{.border = WorkspaceTheme::accent, .radius = radius, .borderWidth = 2}.paint(painter, rect);
}

} // namespace lumagrid
