/*
 * Builds the card once and lets the store's observer refresh it. Moving the slider only sends a
 * request; the number and the slider's position are then set from the state, so they show what was
 * accepted.
 */
#include "RunSettingsCard.h"

#include <Desktop/Desktop.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

RunSettingsCard::RunSettingsCard(const StoreOf<NetgrabFeature>& store)
{
    constexpr TextStyle small{.size = 9, .color = muted};
    auto* value = ui::text({}, {.size = 11, .weight = QFont::Medium});
    auto* locked = ui::text(tr("(locked during capture)"), small);
    auto* info = ui::withHelp(
        new Symbol("info.circle", 12, muted),
        tr("Number of pages captured at the same time. Higher values can finish sooner but use more memory and CPU."));
    // The limits come from SavedWebsiteRun, but the captions "1 (Slow)" and "10 (Fast)" are fixed
    // text that has to be changed along with them.
    const auto [minimum, maximum] = SavedWebsiteRun::concurrencyRange;
    auto* slider = new Slider(tr("Concurrent browsers"), double(minimum), double(maximum), 1,
                              [store](double moved) { store.send(NetgrabFeature::SetConcurrency{qRound64(moved)}); });
    auto* underLoad =
        ui::row({new Symbol("exclamationmark.triangle", 11, warning),
                 ui::fill(ui::text(tr("This computer is under load. Lower concurrency uses less memory and CPU."),
                                   {.size = 10, .color = warning, .wraps = true}))},
                {.spacing = 5, .padding = {0, 2, 0, 0}});
    auto* controls = ui::column(
        {ui::row({value, locked, ui::spacer(), info}, {.spacing = 10}), slider,
         ui::row({ui::text(tr("1 (Slow)"), small), ui::spacer(), ui::text(tr("10 (Fast)"), small)}), underLoad},
        {.spacing = 4});
    ui::column(this,
               {new Card(tr("Run Settings"), "slider.horizontal.3",
                         {ui::note(tr("Controls how this multi-target run is scheduled.")), controls})});

    store.observe(this, [=](const NetgrabFeature::State& state) {
        value->setText(tr("Concurrent browsers: %1").arg(state.concurrency()));
        locked->setVisible(state.running());
        slider->setValue(double(state.concurrency()));
        slider->setEnabled(!state.running());
        // Read again at each state update; `serious` and any level ordered above it show the
        // warning.
        underLoad->setVisible(dependency<Desktop>().thermalState() >= ThermalState::serious);
    });
}

} // namespace lumagrid
