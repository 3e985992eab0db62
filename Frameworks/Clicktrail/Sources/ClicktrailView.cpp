/*
 * Lays out the Action Capture screen, with the setting and work cards in a form above a bar with
 * the start button. The button sends `ChooseSource`, and the reducer decides whether to ask for a
 * source first. While a run is on, the observer disables both cards and button.
 */
#include "ClicktrailView.h"

#include "SettingCards.h"
#include "WorkCard.h"

#include <Feedpicker/SourceChooser.h>

namespace lumagrid {

using Feature = ClicktrailFeature;

ClicktrailView::ClicktrailView(const StoreOf<Feature>& store)
{
    auto* cards = ui::column({settingCards(SettingControls(store)), workCard(store)}, {.spacing = 18});
    auto* form = ui::form({ui::heading(tr("Action Capture"), tr("Turn every click into a step of a guide")), cards});
    auto* start =
        ui::button(tr("Start Action Capture"), store.sender(Feature::ChooseSource{}), WorkspaceButtonStyle(true));
    auto* bar = ui::row({ui::spacer(), start->setSymbol("play"), ui::spacer()}, {.padding = 14});
    ui::column(this, {ui::fill(form), ui::divider(), bar}, {.spacing = 0});
    new SourceChooser(this, store.scope<Feature::Sources>(&Feature::State::sources));

    store.observe(this, [=](const Feature::State& state) {
        cards->setEnabled(!state.running());
        start->setEnabled(!state.running());
    });
}

} // namespace lumagrid
