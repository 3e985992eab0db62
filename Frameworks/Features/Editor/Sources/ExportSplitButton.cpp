/*
 * Fills in the texts, icon and menu of a split button for export.
 */
#include "ExportSplitButton.h"

#include <Export/ExportMenu.h>
#include <Stylekit/Localization.h>

namespace lumagrid {

// The format handler comes first so that the constructor can bind it, which leaves a function of
// the menu alone. Formats that are not offered get no item.
static void addFormats(const std::function<void(ExportFormat)>& format, QMenu& menu)
{
    using enum ExportFormat;
    menu.addSection(tr("More export formats"));
    for (const ExportFormat offered : {pdf, png, jpg, webP, zip})
        if (isOffered(offered))
            ui::addItem(menu, tr(info(offered).pageOffer), std::bind_front(format, offered));
}

ExportSplitButton::ExportSplitButton(std::function<void()> primary, std::function<void(ExportFormat)> format)
    : SplitButton(tr("Export PDF"), "arrow.down.to.line", std::move(primary), tr("More export formats"),
                  std::bind_front(addFormats, std::move(format)), WorkspaceTheme::accent, 32)
{}

} // namespace lumagrid
