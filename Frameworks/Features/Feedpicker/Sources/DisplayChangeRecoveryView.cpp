/*
 * Lays out the choice of a display on which a paused capture can go on. The default button and
 * opening a tile both send Start, while the other button sends Cancel. The refresh sender is kept
 * for each time the widget is shown.
 */
#include "DisplayChangeRecoveryView.h"

#include "SourceList.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using Feature = FeedpickerFeature;

DisplayChangeRecoveryView::DisplayChangeRecoveryView(const StoreOf<Feature>& store)
    : m_refresh(store.sender(Feature::Refresh{}))
{
    const auto resume = store.sender(Feature::Delegate::Start{});
    auto* displays = new SourceList(store, SourceList::Content::displays, resume);
    auto* confirm = ui::button(tr("Continue with Selected Display"), resume, WorkspaceButtonStyle(true));
    confirm->setDefault(true);
    ui::column(
        this,
        {sourceListHeader(store, tr("The capture source has changed"),
                          tr("The capture is paused, and its screenshots so far are safe. "
                             "Choose a display to go on with.")),
         ui::fill(displays),
         ui::row({ui::button(tr("Stop Capture"), store.sender(Feature::Delegate::Cancel{})), ui::spacer(), confirm})},
        {.spacing = 14, .padding = 20});
    setFixedSize(600, 360);
    displays->setFocus();

    // display() is null while the chosen display isn't listed, for instance after it was
    // unplugged, and the button is disabled for as long.
    store.observe(this, [=](const Feature::State& state) { confirm->setEnabled(state.display()); });
}

} // namespace lumagrid
