#include "NavigationButton.h"

#include "Label.h"
#include "Layout.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

/// The widget that holds a sidebar's rows is read as the list of its tabs.
static void installTabList()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            auto* widget = qobject_cast<QWidget*>(object);
            // Without its own meta-object, a row would be found as any button by `findChild`.
            const auto isRow = [](QObject* child) { return dynamic_cast<NavigationButton*>(child) != nullptr; };
            if (!widget || std::ranges::none_of(widget->children(), isRow))
                return nullptr;
            return new QAccessibleWidget(widget, QAccessible::PageTabList);
        });
        return true;
    }();
    Q_UNUSED(installed);
}

NavigationButton::NavigationButton(const QString& title, const QString& symbol, std::function<void()> action,
                                   const QString& badge)
    : Button(title, std::move(action))
{
    setSymbol(symbol);
    setCheckable(true);
    setChoiceRole(QAccessible::PageTab);
    installTabList();
    setSelected(false);
    setFixedHeight(31);
    if (!badge.isEmpty())
        ui::row(this, {ui::spacer(), new Badge(badge, accent, true)},
                {.padding = {6, 0}, .alignment = Qt::AlignVCenter});
}

void NavigationButton::setSelected(bool selected)
{
    setChecked(selected);
    setChosen(selected);
    setButtonStyle({.box = {.radius = controlRadius},
                    .height = 31,
                    .padding = 10,
                    .weight = selected ? QFont::DemiBold : QFont::Normal,
                    .symbolSize = 15,
                    .wide = true,
                    .leading = true});
}

bool NavigationButton::event(QEvent* event)
{
    // The widget that holds the rows becomes a tab list only once it holds one.
    if (event->type() == QEvent::ParentChange && parent())
        forgetAccessibleInterface(parent());
    return Button::event(event);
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
