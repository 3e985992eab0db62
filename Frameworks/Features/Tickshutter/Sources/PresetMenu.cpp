/*
 * Fills a menu from the store's presets and asks for a name when one is to be saved. The state's
 * presetName drives the alert: no value means closed, and an empty string means open with nothing
 * typed yet. Menu items and the Save button send actions, and the observer updates the button's
 * text and the alert from the resulting state.
 */
#include "PresetMenu.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using Feature = TickshutterFeature;
using State = Feature::State;

static void fill(const StoreOf<Feature>& store, QMenu& menu)
{
    const CapturePreset* matching = store->matchingPreset();
    for (const CapturePreset& preset : store->presets()) {
        QAction* item = ui::addItem(menu, preset.name, store.sender(Feature::ApplyPreset{preset.id}));
        item->setCheckable(true);
        item->setChecked(matching && matching->id == preset.id);
    }
    menu.addSeparator();
    // Writing an empty but present name is what opens the alert. Settings with a validation
    // message cannot be saved as a preset.
    ui::addItem(
        menu, tr("Save as Preset…"), [store] { store.bind (&State::presetName)(QString()); },
        !store->validationMessage());
    QMenu* remove = menu.addMenu(tr("Remove Preset"));
    remove->setEnabled(!store->presets().isEmpty());
    for (const CapturePreset& preset : store->presets())
        ui::addItem(*remove, preset.name, store.sender(Feature::RemovePreset{preset.id}));
}

PresetMenu::PresetMenu(const StoreOf<Feature>& store) : Button({}, nullptr, CompactBorderedButtonStyle())
{
    setAccessibleName(tr("Presets"));
    setSymbol("bookmark");
    // The store is bound as the first argument, so each call to fill reads the presets as they are
    // then.
    setMenu(std::bind_front(fill, store));

    const auto setName = store.bind(&State::presetName);
    // Cancel clears the name here, while for Save the reducer takes the name and clears it; either
    // way the observer closes the alert.
    auto* naming = new Alert(this, tr("Save as Preset"),
                             {{tr("Cancel"), [=] { setName(std::nullopt); }, Alert::cancel},
                              {tr("Save"), store.sender(Feature::SavePreset{}), Alert::preferred}},
                             [=] { return new TextField(tr("Preset name"), setName, tr("Name")); });
    naming->setMessage(tr("A preset keeps the timing and the key to press."));

    store.observe(this, [=, this](const State& state) {
        const CapturePreset* matching = state.matchingPreset();
        setText(matching ? fontMetrics().elidedText(matching->name, Qt::ElideRight, 160) : tr("Presets"));
        naming->setPresented(state.presetName.has_value());
    });
}

} // namespace lumagrid
