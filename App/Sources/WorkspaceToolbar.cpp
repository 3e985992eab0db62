/*
 * Builds the row's controls once and lets an observer decide which of them show. The buttons
 * change only the store, and the row follows from there.
 */
#include "WorkspaceToolbar.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using App = AppFeature;

WorkspaceToolbar::WorkspaceToolbar(const StoreOf<App>& store)
{
    auto* sidebar = ui::iconButton("sidebar.left", tr("Toggle Sidebar (⌘B)"), store.sender(App::ToggleSidebar{}),
                                   IconButtonStyle(26));
    auto* compact =
        ui::button(tr("Compact Capture"), store.sender(App::CompactMode{true}), CompactBorderedButtonStyle());
    auto* title = ui::text({}, {.weight = QFont::DemiBold});
    auto* results = ui::iconButton(
        "sidebar.right", tr("Show capture results"), [store] { store.bind (&App::State::resultsVisible)(true); },
        IconButtonStyle(26));
    ui::row(this, {sidebar, compact, title, ui::spacer(), results}, {.spacing = 10, .padding = {14, 0}});
    setFixedHeight(42);

    store.observe(this, [=](const App::State& state) {
        // Compact button and title take turns: the auto section shows the button, the others their
        // title.
        compact->setVisible(state.section == WorkspaceSection::auto_);
        title->setVisible(state.section != WorkspaceSection::auto_);
        title->setText(localized(rawValue(state.section)));
        // A click on this button sets `resultsVisible`, which hides the button again.
        results->setVisible(isCapture(state.section) && !state.resultsVisible);
    });
}

} // namespace lumagrid
