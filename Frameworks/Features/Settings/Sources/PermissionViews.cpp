/*
 * Builds the strip and the dialog that tell of missing permissions. Both send their actions to the
 * permissions store and draw their texts from its state. Neither decides whether it is shown; the
 * state only says whether it should be.
 */
#include "PermissionViews.h"

#include "PermissionRow.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using Feature = PermissionsFeature;

PermissionBanner::PermissionBanner(const StoreOf<Feature>& store)
{
    auto* message = ui::text({}, {.size = 11});
    auto* strip = ui::row(
        {new Symbol("exclamationmark.triangle.fill", 13, warning), ui::fill(message),
         ui::button(tr("Show Permissions"), store.sender(Feature::OpenSettings{}), CompactBorderedButtonStyle()),
         ui::iconButton("xmark", tr("Hide this notice"), store.sender(Feature::DismissBanner{}))},
        {.padding = {14, 5}, .box = {withOpacity(warning, 0.1)}});
    ui::column(this, {strip});

    store.observe(this, [=](const Feature::State& state) {
        // The desktop is asked about two permissions, so when screen recording is granted the
        // missing one is accessibility, which clicks and key presses need.
        message->setText(
            state.allows({Permission::screenRecording})
                ? tr("Click capture and key presses are not available in this session.")
                : tr("The screen cannot be captured in this session. Websites, documents and exports work as usual."));
    });
}

PermissionsDialog::PermissionsDialog(const StoreOf<Feature>& store)
{
    std::vector<ui::Item> items{
        ui::text(tr("This capture cannot start here"), {.size = 14, .weight = QFont::DemiBold})};
    // The rows are made once, from what is required at this moment, so the store must hold the
    // requirements before the dialog is built.
    for (const Permission permission : store->required) {
        auto* row = new PermissionRow(permission);
        items.emplace_back(row);
        store.observe(
            row, [row](const Feature::State& state) { row->setValue(state.missing.value_or(MissingPermissions())); });
    }
    auto* close = ui::button(tr("Close"), store.sender(Feature::Dismiss{}), WorkspaceButtonStyle(true));
    close->setDefault(true);
    // Check Again is not a quiet check: it lowers isPresented when everything required is granted
    // by now, and otherwise gives the rows the new reasons.
    items.emplace_back(ui::row({ui::button(tr("Show Permissions"), store.sender(Feature::OpenSettings{})), ui::spacer(),
                                ui::button(tr("Check Again"), store.sender(Feature::Check{.quiet = false})), close}));
    ui::column(this, items, {.spacing = 16, .padding = 20});
    setFixedWidth(440);
    close->setFocus();
}

} // namespace lumagrid
