/*
 * Sends a run the desktop's events, such as lock, sleep, wake and changed displays, and checks
 * when it pauses, resumes, changes its source or waits for the user. The events go through the
 * same fixture and hand-moved clock as commands do, so a test can mix both and see which pause
 * outlasts which.
 */
#include <StateholdTestSupport/IntervalRunFixture.h>

using namespace lumagrid;
using enum DesktopEvent;

using Lifecycle = IntervalRunFixture;

TEST_F(Lifecycle, LockAndSleepAreOnePauseThatTakesNoneOfTheDuration)
{
    start([](auto& settings) { settings.tickshutter.stopMode = StopMode::duration; });
    send(screenLocked);
    send(willSleep);
    clock.advance(5);
    EXPECT_EQ(workspace->run.status, "Capture paused while the screen is locked");
    send(didWake);
    send(screenUnlocked);
    // Had the 5 locked seconds been counted, about 0:55 would be left here.
    clock.advance(0.5);
    EXPECT_EQ(workspace->run.status, "Capturing · 1 screenshot · 1:00 left");

    // Waking lifts the pause that sleep made, not one the user asked for.
    send(C::Pause{});
    send(willSleep);
    send(didWake);
    EXPECT_TRUE(workspace->run.paused);
}

TEST_F(Lifecycle, ALockRightAfterAnUnlockStillHoldsTheRunAndLetsItGoOn)
{
    start();
    // The events follow one another with no advance of the clock between them, so the last lock
    // must win over the resuming begun by the unlock.
    for (const DesktopEvent event : {screenLocked, screenUnlocked, screenLocked})
        desktop.send(event);
    clock.advance(5);
    EXPECT_EQ(frames(), 1);
    send(screenUnlocked);
    EXPECT_FALSE(workspace->run.paused);
}

TEST_F(Lifecycle, ASourceThatIsGoneAfterWakingKeepsTheRunPausedUntilItIsBack)
{
    start(chooseWindow);
    clock.advance(0.3);
    send(willSleep);
    const auto windows = std::exchange(desktop.windowList, {});
    send(didWake);
    send(C::Pause{});
    clock.advance(2);
    EXPECT_EQ(workspace->run.status, "Couldn't restore the capture stream after unlock.");

    desktop.windowList = windows;
    send(C::Pause{});
    clock.advance(1);
    EXPECT_EQ(frames(), 2);
}

TEST_F(Lifecycle, AScreenRunMovesToTheRemainingDisplayOrWaitsForOne)
{
    desktop.displayList.append({2, "Side", {320, 0, 100, 50}});
    start();
    desktop.displayList.removeFirst();
    send(displaysChanged);
    clock.advance(0.5);
    EXPECT_EQ(workspace->run.status, "Display changed · capturing Side");
    clock.advance(0.5);
    EXPECT_EQ(workspace->image(*workspace->frame())->size(), QSize(200, 100));

    desktop.displayList.clear();
    send(displaysChanged);
    EXPECT_EQ(workspace->run.status, "Display configuration changed · choose a display");
    send(C::RecoverSource{});
    EXPECT_EQ(workspace->error, "Select an available display.");
    EXPECT_TRUE(workspace->run.sourceRecovery);
}

TEST_F(Lifecycle, AnAreaIsFittedIntoItsResizedDisplayOnceTheUserContinues)
{
    start([](auto& settings) { settings.source = {.source = "Area", .area = {200, 100, 100, 80}}; });
    send(displaysChanged);
    EXPECT_FALSE(workspace->run.sourceRecovery);

    send(screenLocked);
    desktop.displayList[0].bounds = {0, 0, 160, 120};
    send(displaysChanged);
    send(screenUnlocked);
    clock.advance(3);
    EXPECT_TRUE(workspace->run.sourceRecovery && workspace->run.paused);

    send(C::RecoverSource{});
    EXPECT_EQ(workspace->run.status, "Capture resumed");
    // The area keeps its size and moves just far enough to fit: 160 − 100 = 60 across and 120 − 80
    // = 40 down.
    EXPECT_EQ(workspace.store().capture.area, QRectF(60, 40, 100, 80));
    clock.advance(1);
    EXPECT_EQ(frames(), 2);
    // The move applies to this run. The area the user chose is still the one in the settings after
    // a restart.
    workspace.reopen();
    EXPECT_EQ(workspace->source.area, QRectF(200, 100, 100, 80));
}

TEST_F(Lifecycle, AWindowThatClosesIsReplacedByTheChosenDisplayAndNotByAnotherWindow)
{
    start(chooseWindow);
    clock.advance(0.3);
    // Same window by name, but with another id, so it must not be taken for the chosen one.
    desktop.windowList[0].id = 8;
    clock.advance(3);
    EXPECT_EQ(workspace->run.status, "Capture source unavailable · choose a replacement");
    EXPECT_EQ(workspace->error, std::nullopt);

    const auto offered = await(WorkspaceRuntime::shared().refreshSources(workspace->source));
    workspace.edit([&](auto& settings) { settings.source = offered; });
    send(C::RecoverSource{});
    clock.advance(0.1);
    EXPECT_EQ(frames(), 2);
    EXPECT_EQ(workspace->frame()->source, "Main Display");
}
