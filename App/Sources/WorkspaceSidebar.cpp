/*
 * Builds the column of section rows and marks the current one. A click only calls the callback
 * given to the constructor; the selection is set when `setSection` is called from outside, so the
 * marked row follows the state.
 */
#include "WorkspaceSidebar.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

static QWidget* header(const QString& title, int spaceAbove)
{
    auto* label = ui::text(title, {.size = 10, .weight = QFont::Medium, .color = muted});
    label->setContentsMargins(7, spaceAbove - 2, 7, 4);
    return label;
}

WorkspaceSidebar::WorkspaceSidebar(std::function<void(WorkspaceSection)> navigate)
    : Surface({sidebar}), m_navigate(std::move(navigate))
{
    using enum WorkspaceSection;
    auto* name = ui::row({new Symbol("camera.fill", 17, accent),
                          ui::fill(ui::text(tr("Lumagrid"), {.size = 16, .weight = QFont::Bold}))},
                         {.spacing = 7, .padding = {7, 0}});
    ui::column(this,
               {ui::sized(name, 0, 58), header(tr("Capture"), 12), item(auto_), item(website), item(action, tr("New")),
                header(tr("Workspace"), 24), item(documents), header(tr("Tools"), 24), item(tools), ui::spacer(),
                ui::divider(), ui::gap(6), item(history), item(settings)},
               {.spacing = 2, .padding = {7, 0, 7, 10}});
}

void WorkspaceSidebar::setSection(WorkspaceSection selected)
{
    // Every button is set, which also clears the row selected before.
    for (const auto& [section, button] : m_items)
        button->setSelected(section == selected);
}

QWidget* WorkspaceSidebar::item(WorkspaceSection section, const QString& badge)
{
    // Use one row per section: a second would replace the first in the map, and `setSection` would
    // no longer reach the first.
    return m_items[section] = new WorkspaceNavigationButton(
               localized(rawValue(section)), symbol(section), [this, section] { m_navigate(section); }, badge);
}

} // namespace lumagrid
