/*
 * Takes the panel through one run by setting state flags, presses what it offers and compares the
 * commands in the log.
 */
#include <Runtape/RecordingPanelHost.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

using namespace lumagrid;

TEST(RecordingPanel, IsOpenDuringARunAndOffersWhatThatRunCanDo)
{
    CommandLog log;
    const TestStore<RuntapeFeature> store({Shared(WorkspaceSnapshot())});
    const RecordingPanelHost host(store, nullptr);
    // Without a run the host has not made a panel yet.
    EXPECT_FALSE(findControl("Finish"));

    store.bind (&RuntapeFeature::State::setRunning)(true);
    EXPECT_FALSE(findControl("Capture Now"));
    press("Pause");
    store.bind (&RuntapeFeature::State::setIsActionRun)(true);
    press("Capture Now");
    store.bind (&RuntapeFeature::State::setPaused)(true);
    EXPECT_FALSE(findControl("Capture Now")->isEnabled());
    // The button is renamed while paused but sends the same command, so the log below holds Pause
    // twice: for the first and the third of the four presses.
    press("Resume");

    // The run waits for another source, which only the recovery sheet chooses.
    store.bind (&RuntapeFeature::State::setSourceRecovery)(true);
    EXPECT_FALSE(findControl("Capture Now")->isEnabled());
    EXPECT_FALSE(findControl(store->paused() ? "Resume" : "Pause")->isEnabled());
    EXPECT_TRUE(findControl("Finish")->isEnabled());
    press("Finish");
    using C = WorkspaceCommand;
    EXPECT_EQ(log.take(), (Commands{C::Pause{}, C::CaptureNow{}, C::Pause{}, C::Stop{}}));

    // The host hides the panel here and does not destroy it.
    store.bind (&RuntapeFeature::State::setRunning)(false);
    EXPECT_FALSE(findControl("Finish"));
}
