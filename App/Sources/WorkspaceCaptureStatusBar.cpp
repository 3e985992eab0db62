/*
 * Lays out the status text and two buttons that send to the recording, and updates them with the
 * state.
 */
#include "WorkspaceCaptureStatusBar.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

WorkspaceCaptureStatusBar::WorkspaceCaptureStatusBar(const StoreOf<AppFeature>& store)
{
    auto* status = ui::note();
    // One action both pauses and resumes, so the title is left to the observer.
    auto* pause = ui::button(store.sender(AppFeature::Recording{RuntapeFeature::Pause{}}));
    auto* stop = ui::button(tr("Stop capture"), store.sender(AppFeature::Recording{RuntapeFeature::RequestStop{}}));
    ui::row(this, {ui::fill(status), pause, stop}, {.padding = 10});

    store.observe(this, [=](const AppFeature::State& state) {
        status->setText(localized(state.status()));
        pause->setEnabled(!state.sourceRecovery());
        pause->setText(state.paused() ? tr("Resume capture") : tr("Pause capture"));
    });
}

} // namespace lumagrid
