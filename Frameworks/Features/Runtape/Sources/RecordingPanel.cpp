/*
 * Builds the floating panel that controls a recording. The constructor creates the widgets once
 * and lays them out in a row, and the observer then fills them from the state. The buttons only
 * send actions to the store, so what the panel shows changes by way of the state.
 */
#include "RecordingPanel.h"

#include <Contracts/ClicktrailTargetLabel.h>
#include <Lensbase/KeyNames.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

// The order decides: a pause hides the kind of run, and what is neither an action run nor a
// website run counts as a timed one.
static QString runTitle(const RuntapeFeature::State& state)
{
    if (state.paused())
        return tr("Paused");
    if (state.isActionRun())
        return tr(CaptureSession::clicktrail);
    return tr(state.websiteRunning() ? CaptureSession::netgrab : CaptureSession::tickshutter);
}

RecordingPanel::RecordingPanel(const StoreOf<RuntapeFeature>& store) : FloatingPanel(tr("Recording controls"))
{
    auto* light = ui::sized(new Surface, 10, 10);
    auto* heading = ui::text({}, {.weight = QFont::DemiBold});
    auto* status = ui::caption();
    auto* targetSymbol = new Symbol("display", 13, muted);
    auto* targetTitle = ui::caption();
    targetTitle->setMaximumWidth(120);
    auto* target = ui::row({targetSymbol, targetTitle}, {.spacing = 6, .padding = {6, 0}});
    auto* captureNow = ui::button(tr("Capture Now"), store.sender(RuntapeFeature::CaptureNow{}))->setSymbol("camera");
    // The fixed width keeps the row steady while the text changes between "Pause" and "Resume".
    auto* pause = ui::sized(ui::button(store.sender(RuntapeFeature::Pause{})), 92);
    auto* finish = ui::button(tr("Finish"), store.sender(RuntapeFeature::Finish{}), WorkspaceButtonStyle(true));
    finish->setSymbol("checkmark");

    ui::row(this,
            {new Symbol("circle.grid.2x3.fill", 16, muted),
             light,
             ui::gap(2),
             {ui::column({heading, status}, {.spacing = 2}), 1, Qt::AlignVCenter},
             target,
             captureNow,
             pause,
             finish},
            {.padding = {10, 0, 18, 0}});

    // Captures the widget pointers by value, since the local variables are gone when later states
    // arrive. Heading, status and the pause button are made without text and get it here.
    store.observe(this, [=](const RuntapeFeature::State& state) {
        light->setBox({.fill = state.paused() ? warning : accent, .radius = 5});
        heading->setText(runTitle(state));
        status->setText(localized(state.status()));
        // The target and "Capture Now" belong to action runs and are hidden in others. "Finish" is
        // not touched here, so it stays usable while paused or waiting for a source.
        target->setVisible(state.isActionRun());
        targetSymbol->setSymbol(systemImage(state.clicktrail().target), muted);
        targetTitle->setText(localized(clicktrailTargetLabel(state.workspace())));
        captureNow->setVisible(state.isActionRun());
        // Until another source is chosen, the run can neither go on nor take a step.
        captureNow->setEnabled(!state.paused() && !state.sourceRecovery());
        captureNow->setToolTip(localizedKey(KeyNames::label(state.clicktrail().shortcut)));
        pause->setEnabled(!state.sourceRecovery());
        pause->setText(state.paused() ? tr("Resume") : tr("Pause"));
        pause->setSymbol(state.paused() ? "play" : "pause");
    });
}

} // namespace lumagrid
