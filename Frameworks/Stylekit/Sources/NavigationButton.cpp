#include "NavigationButton.h"

#include "Label.h"
#include "Layout.h"

#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

NavigationButton::NavigationButton(const QString& title, const QString& symbol, std::function<void()> action,
                                   const QString& badge)
    : Button(title, std::move(action))
{
    setSymbol(symbol);
    setCheckable(true);
    setSelected(false);
    setFixedHeight(31);
    if (!badge.isEmpty())
        ui::row(this, {ui::spacer(), new Badge(badge, accent, true)},
                {.padding = {6, 0}, .alignment = Qt::AlignVCenter});
}

void NavigationButton::setSelected(bool selected)
{
    setChecked(selected);
    setButtonStyle({.box = {.radius = controlRadius},
                    .height = 31,
                    .padding = 10,
                    .weight = selected ? QFont::DemiBold : QFont::Normal,
                    .symbolSize = 15,
                    .wide = true,
                    .leading = true});
}

void NavigationButton::paintEvent(QPaintEvent* event)
{
    Button::paintEvent(event);
    if (!isChecked())
        return;
    QPainter painter(this);
    RoundedBox{.fill = accent, .radius = 2}.paint(painter, QRect(0, (height() - 23) / 2, 2, 23));
}

} // namespace lumagrid
