/*
 * Lays out the full setup screen and keeps it in step with the store. Most controls come from
 * SetupControls and write their own settings, so this code adds what spans several of them: which
 * stop field shows, when the settings are locked, and the keyboard advice. A change runs from a
 * control into the store and comes back through the observers, which then set the widgets.
 */
#include "CaptureSetup.h"

#include "PresetMenu.h"
#include "SetupControls.h"

#include <Desktop/Desktop.h>
#include <Feedpicker/SourceChooser.h>

namespace lumagrid {

using Feature = TickshutterFeature;
using State = Feature::State;

static QWidget* timingCard(const StoreOf<Feature>& store)
{
    // A pick goes through chooseStopMode, which also replaces an end time that has passed; a plain
    // write of the mode would leave it.
    auto* modes = new WorkspaceSegments({StopMode::screenshots, StopMode::duration, StopMode::endTime},
                                        store.bind(&State::chooseStopMode));
    auto* count = SetupControls::count(store);
    auto* duration = SetupControls::duration(store);
    auto* endTime = SetupControls::endTime(store);
    auto* card =
        new Card(tr("Timing"), "stopwatch",
                 {ui::field(tr("Stop condition"), modes),
                  ui::pair(ui::column({count, duration, endTime}), SetupControls::interval(store, tr("Interval"))),
                  SetupControls::countdown(store)},
                 new PresetMenu(store));
    store.observe(card, [=](const State& state) {
        const QString& mode = state.tickshutter().stopMode;
        modes->setValue(mode);
        // Hiding a field writes nothing, so a count or duration is still there when its mode is
        // picked again.
        count->setVisible(!state.tickshutter().isTimeBased());
        duration->setVisible(mode == StopMode::duration);
        endTime->setVisible(mode == StopMode::endTime);
    });
    return card;
}

CaptureSetup::CaptureSetup(const StoreOf<Feature>& store)
{
    // The desktop says what the person must do for the key to reach the window, where the run cannot see to it.
    const Desktop* desktop = &dependency<Desktop>();
    auto* keyHint = ui::note();
    auto* settings = ui::column({SetupControls::sourceCard(store), timingCard(store),
                                 new Card(tr("Key Press"), "keyboard", {SetupControls::key(store), keyHint}),
                                 new Card(tr("Export Folder"), "folder", {SetupControls::exportFolder(store)})},
                                {.spacing = 18});
    auto* form =
        ui::form({ui::heading(tr("Auto Capture"), tr("Take screenshots automatically at an interval")), settings});
    ui::column(this, {ui::fill(form), ui::divider(), SetupControls::start(store)}, {.spacing = 0});
    new SourceChooser(this, store.scope<Feature::Sources>(&State::sources));

    store.observe(this, [=](const State& state) {
        // The start control stands outside settings and disables itself during a run.
        settings->setEnabled(!state.running());
        const CaptureSourceState source = state.sources.source();
        // Autofocus counts for a window source alone, so for other kinds the desktop is asked with
        // false.
        const auto advice = desktop->keyboardAdvice(source.source == SourceKind::window && source.autofocus);
        keyHint->setText(advice.value_or(QString()));
        keyHint->setVisible(state.pressesKey() && advice);
    });
}

} // namespace lumagrid
