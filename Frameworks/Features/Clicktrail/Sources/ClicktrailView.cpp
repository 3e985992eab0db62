/*
 * Lays out the Action Capture screen: a heading, the cards and a bar with the start button, plus a
 * chooser that works on the `sources` part of the state. The button sends `ChooseSource`; the
 * observer then reflects the run by locking the cards and naming the captured target.
 */
#include "ClicktrailView.h"

#include "SettingCards.h"
#include "WorkCard.h"

#include <Contracts/ClicktrailTargetLabel.h>
#include <Desktop/Desktop.h>
#include <Feedpicker/SourceChooser.h>

namespace lumagrid {

using Feature = ClicktrailFeature;

ClicktrailView::ClicktrailView(const StoreOf<Feature>& store)
{
    auto* cards = ui::column({settingCards(SettingControls(store)), workCard(store)}, {.spacing = 18});
    auto* heading = ui::heading(tr("Action Capture"), tr("Turn every click into a step of a guide"));
    // Asked once, while the screen is built: a reason is shown below the heading, and without one
    // the heading stays alone.
    if (const auto why = dependency<Desktop>().whyNoClickCapture()) {
        auto* note = ui::caption(*why);
        note->setWordWrap(true);
        heading = ui::column({heading, note}, {.spacing = 8});
    }
    auto* form = ui::form({heading, cards});
    auto* start =
        ui::button(tr("Start Action Capture"), store.sender(Feature::ChooseSource{}), WorkspaceButtonStyle(true));
    auto* target = ui::text({}, {.size = 11, .color = WorkspaceTheme::muted, .alignment = Qt::AlignHCenter});
    auto* bar = ui::column({target, {start->setSymbol("play"), 0, Qt::AlignHCenter}}, {.padding = 14});
    ui::column(this, {ui::fill(form), ui::divider(), bar}, {.spacing = 0});
    new SourceChooser(this, store.scope<Feature::Sources>(&Feature::State::sources));

    store.observe(this, [=](const Feature::State& state) {
        cards->setEnabled(!state.running());
        // Shown for an action run alone, whereas the cards and the button are locked whenever
        // `running()` holds.
        target->setVisible(state.isActionRun());
        target->setText(tr("Capturing: %1").arg(clicktrailTargetLabel(state.workspace())));
        start->setEnabled(!state.running());
    });
}

} // namespace lumagrid
