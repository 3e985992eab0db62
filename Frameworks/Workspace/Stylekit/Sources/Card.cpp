/*
 * Builds the blocks of a form screen by nesting the `ui` row and column helpers. The free
 * functions return a new widget for the caller to place, while `Card` lays its rows out directly
 * on itself and takes its title as accessible name too.
 */
#include "Card.h"

#include "Label.h"
#include "Symbols.h"

namespace lumagrid {

using namespace WorkspaceTheme;

Card::Card(const QString& title, const QString& symbol, std::vector<ui::Item> content, QWidget* accessory)
    : Surface({white, border, 8})
{
    auto* header = ui::row(
        {new Symbol(symbol, 14), ui::text(title, {.size = 13, .weight = QFont::DemiBold}), ui::spacer(), accessory},
        {.spacing = 7});
    // `content` is the constructor's own copy, so putting the header in front leaves the caller's
    // list as it was.
    content.insert(content.begin(), header);
    ui::column(this, content, {.spacing = 12, .padding = 14});
    setAccessibleName(title);
}

QWidget* ui::field(const QString& title, QWidget* control, const QString& symbol)
{
    // The caption has size 11 on its own and 10 beside a symbol, where a row of both takes its
    // place.
    QWidget* label = text(title, {.size = symbol.isEmpty() ? 11 : 10, .color = muted});
    if (!symbol.isEmpty())
        label = row({new Symbol(symbol, 11, muted), fill(label)}, {.spacing = 5});
    return column({label, control}, {.spacing = 5});
}

QWidget* ui::pair(QWidget* left, QWidget* right)
{
    return row({fill(left), fill(right)});
}

QWidget* ui::heading(const QString& title, const QString& subtitle)
{
    return column({text(title, {.size = 17, .weight = QFont::Bold, .alignment = Qt::AlignHCenter}),
                   text(subtitle, {.color = muted, .wraps = true, .alignment = Qt::AlignHCenter})},
                  {.spacing = 6, .padding = {0, 25, 0, 4}});
}

QScrollArea* ui::form(std::vector<Item> content)
{
    content.push_back(spacer());
    return scroll(centered(column(content, {.spacing = 18, .padding = {22, 20}}), 760));
}

} // namespace lumagrid
