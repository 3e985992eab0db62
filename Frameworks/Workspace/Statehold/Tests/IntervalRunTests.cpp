/*
 * Plays timed capture runs against a fake desktop and a hand-moved clock, then checks what the
 * workspace, its store and the desktop have to show for it. A test changes settings through start,
 * moves time with clock.advance and sends commands, then reads the snapshot behind workspace-> for
 * status, errors and frames. With the fixture's usual interval of one second the first shot comes
 * at 0 s, so an advance of 1 s gives two frames. The failing-disk test builds its own desktop,
 * clock and workspace.
 */
#include <Flow/Background.h>
#include <StateholdTestSupport/IntervalRunFixture.h>
#include <Testing/FileFaults.h>
#include <Testing/Widgets.h>

#include <QCoreApplication>

using namespace lumagrid;

using IntervalRun = IntervalRunFixture;

// Screen sharing and key access are both off, so several faults hold at once and the message shows
// the order of the checks: settings, then screen, then keys.
TEST_F(IntervalRun, IsRefusedForTheFirstThingThatIsWrong)
{
    desktop.screenRecording = desktop.accessibility = false;
    start([](auto& settings) { settings.tickshutter.count = 0; });
    EXPECT_EQ(workspace->error, "Screenshot count must be between 1 and 10,000.");
    start([](auto& settings) { settings.tickshutter.key = "Space"; });
    EXPECT_EQ(workspace->error, "The desktop shares no screen.");
    desktop.screenRecording = true;
    start();
    EXPECT_EQ(workspace->error, "The desktop takes no keys.");
    EXPECT_EQ(filesIn(workspace.root()), QStringList{"preferences.json"});

    start([](auto& settings) { settings.tickshutter.key = "None"; });
    EXPECT_TRUE(workspace->run.running);
}

TEST_F(IntervalRun, TakesItsCountAndPressesTheKeyBetweenShots)
{
    await(WorkspaceRuntime::shared().refreshSources({}));
    start([](auto& settings) {
        settings.tickshutter.count = 5;
        settings.tickshutter.interval = 0;
        settings.tickshutter.key = "Right Arrow";
    });

    EXPECT_FALSE(workspace->run.running);
    EXPECT_EQ(workspace->run.status, "Capture complete · 5 screenshots");
    // Keys fall between shots, so five shots need four presses. 124 is the code sent for the right
    // arrow, with no modifiers.
    EXPECT_EQ(desktop.pressedKeys, QList<KeyStroke>(4, {124, 0}));
    const CaptureSession session = workspace.saved().value(0);
    EXPECT_EQ(workspace->exportSelection, session.frameIDs());
    EXPECT_EQ(session.outcome, CaptureOutcome::complete);
    EXPECT_EQ(session.captureType, "Auto Capture");
    EXPECT_EQ(session.sourceLabel, "Display 1 · 320 × 200");
    EXPECT_EQ(session.frames.value(4).title, "Screenshot 5");
    EXPECT_EQ(session.frames.value(4).source, "Main Display");
    EXPECT_EQ(workspace->image(session.frames.value(4)).value().size(), QSize(640, 400));
}

// Shots fall at 0, 1 and 2 s. A count of three is reached with the third shot, so two keys go out.
// A limit of 2.5 s still lies ahead at that point, so a third key is pressed, and the run ends
// before the shot that would be due at 3 s.
TEST_F(IntervalRun, PressesTheKeyAfterTheLastShotOnlyWhenTimeEndsTheRun)
{
    struct Case {
        const char* stopMode;
        qsizetype keys;
    };
    for (const auto& [stopMode, keys] :
         {Case{StopMode::screenshots, 2}, {StopMode::duration, 3}, {StopMode::endTime, 3}}) {
        desktop.pressedKeys.clear();
        start([&](auto& settings) {
            settings.tickshutter.stopMode = stopMode;
            settings.tickshutter.count = 3;
            settings.tickshutter.duration = 2.5;
            // Taken from the clock at each start, because the cases before have already moved it
            // by 3 s each.
            settings.tickshutter.endTime = Date::from(clock.date()) + 2.5;
            settings.tickshutter.key = "Right Arrow";
        });
        clock.advance(3);
        EXPECT_FALSE(workspace->run.running) << stopMode;
        EXPECT_EQ(frames(), 3) << stopMode;
        EXPECT_EQ(desktop.pressedKeys.size(), keys) << stopMode;
    }
}

TEST_F(IntervalRun, KeepsToItsIntervalAndToTheSettingsItStartedWith)
{
    start([](auto& settings) {
        settings.tickshutter.interval = 0.12;
        settings.tickshutter.key = "Right Arrow";
        settings.tickshutter.keyCode = 49;
        settings.tickshutter.keyModifiers = ModifierFlag::shift;
    });
    // This start arrives while the run is going. Its window and its 50 s must not reach the run,
    // which keeps to Main Display and 0.12 s.
    start([](auto& settings) {
        chooseWindow(settings);
        settings.tickshutter.interval = 50;
    });
    clock.advance(1.19);
    EXPECT_EQ(frames(), 10);
    clock.advance(0.01);
    EXPECT_EQ(workspace->run.status, "Capturing · 11 of 100 screenshots");
    EXPECT_EQ(workspace->frame()->source, "Main Display");
    EXPECT_EQ(desktop.pressedKeys.last(), (KeyStroke{49, ModifierFlag::shift}));
}

TEST_F(IntervalRun, TheCountdownStandsStillWhileAStopIsBeingConfirmed)
{
    start([](auto& settings) { settings.tickshutter.countdown = 3; });
    EXPECT_EQ(workspace->run.status, "Starting in 3…");
    clock.advance(1);
    // Asking twice must leave the question open, not toggle it away as a second Pause would.
    send(C::RequestStop{});
    send(C::RequestStop{});
    clock.advance(5);
    EXPECT_EQ(workspace->run.status, "Starting in 2…");
    EXPECT_FALSE(findControl("Stop capture")) << "The countdown would cover the question.";
    send(C::CancelStop{});
    clock.advance(1.9);
    EXPECT_TRUE(findControl("Stop capture"));
    EXPECT_EQ(frames(), 0);
    clock.advance(0.1);
    EXPECT_EQ(frames(), 1);

    // Cancelling withdraws the question and no more: the run was paused before it was asked, so it
    // stays paused.
    for (const C& command : {C(C::Pause{}), C(C::RequestStop{}), C(C::CancelStop{})})
        send(command);
    EXPECT_TRUE(workspace->run.paused && !workspace->run.stopConfirmation);
}

TEST_F(IntervalRun, StoppedBeforeTheFirstShotLeavesNoSession)
{
    start([](auto& settings) { settings.tickshutter.countdown = 3; });
    send(C::Stop{});
    EXPECT_EQ(workspace->run.status, "Capture stopped before the first screenshot");
    EXPECT_TRUE(workspace.saved().isEmpty());
    EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST_F(IntervalRun, AStopOrAnAnswerThatComesAfterTheRunChangesNothing)
{
    const CaptureSession other = workspace.addSession("Other", "ABC");
    start();
    clock.advance(1);
    for (const C& command : {C(C::Pause{}), C(C::RequestStop{}), C(C::Stop{})})
        send(command);
    ASSERT_EQ(workspace->run.status, "Capture complete · 2 screenshots");
    send(C::SelectSession{other.id});
    const WorkspaceSnapshot before = *workspace.operator->();
    for (const C& late : {C(C::CancelStop{}), C(C::Stop{}), C(C::RequestStop{})}) {
        send(late);
        EXPECT_EQ(workspace->run.status, before.run.status);
        EXPECT_FALSE(workspace->run.paused || workspace->run.stopConfirmation);
        EXPECT_EQ(workspace->sessions, before.sessions);
    }
}

TEST_F(IntervalRun, APauseDoesNotCountTowardsTheDuration)
{
    start([](auto& settings) {
        settings.tickshutter.stopMode = StopMode::duration;
        settings.tickshutter.duration = 3;
    });
    clock.advance(1);
    send(C::Pause{});
    clock.advance(10);
    EXPECT_EQ(workspace->run.status, "Paused · 2 screenshots · 0:02 left");
    send(C::Pause{});
    clock.advance(1.9);
    EXPECT_TRUE(workspace->run.running);
    clock.advance(0.1);
    EXPECT_EQ(workspace->run.status, "Capture complete · 3 screenshots");
}

TEST_F(IntervalRun, TheEndTimeComesEvenDuringAPause)
{
    start([&](auto& settings) {
        settings.tickshutter.stopMode = StopMode::endTime;
        settings.tickshutter.endTime = Date::from(clock.date()) + 3;
    });
    send(C::Pause{});
    clock.advance(2.9);
    EXPECT_EQ(workspace->run.status, "Paused · 1 screenshot · 0:01 left");
    clock.advance(0.1);
    EXPECT_FALSE(workspace->run.running || workspace->run.paused);
}

TEST_F(IntervalRun, AScreenshotThatArrivesAfterAPauseOrAStopIsDropped)
{
    desktop.captureDelay = [] { return sleepFor(0.5); };
    start();
    send(C::Pause{});
    clock.advance(1);
    EXPECT_EQ(frames(), 0);

    // The stop can't cut this wait short, and it ends in an error. By then, half a second after
    // the shot was asked for, the next run has begun, so the error must neither cost that run a
    // frame nor raise an alert in it.
    desktop.captureDelay = []() -> Task<> {
        co_await uncancellable(sleepFor(0.5));
        throw Error("Too late.");
    };
    send(C::Pause{});
    clock.advance(0.1);
    send(C::Stop{});
    desktop.captureDelay = nullptr;
    start();
    clock.advance(1);
    EXPECT_EQ(workspace->run.status, "Capturing · 2 of 100 screenshots");
    EXPECT_EQ(workspace->error, std::nullopt);
}

TEST_F(IntervalRun, APauseWhileAFrameIsWrittenHoldsItsKeyBack)
{
    SessionStore& store = workspace.store();
    // The handler is wrapped, not replaced: the old one is copied into announce and still called
    // first. Once the active session has a frame, the run is paused from inside the notification.
    // The exchange clears the flag, so this happens once; otherwise later changes would toggle the
    // pause again.
    store.objectWillChange = [&, announce = store.objectWillChange, pause = true]() mutable {
        announce();
        if (store.active() && !store.active()->frames.isEmpty() && std::exchange(pause, false))
            store.togglePause();
    };
    start([](auto& settings) { settings.tickshutter.key = "Space"; });
    clock.advance(5);
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(desktop.pressedKeys.size(), 0);

    // After resuming, the key that was held back goes first and the next shot follows it, so the
    // page can turn before it is taken again. The second frame is missing at 1 s and there at 1.1
    // s.
    send(C::Pause{});
    clock.advance(1);
    EXPECT_EQ(desktop.pressedKeys.size(), 1);
    EXPECT_EQ(frames(), 1);
    clock.advance(0.1);
    EXPECT_EQ(frames(), 2);
}

TEST_F(IntervalRun, AfterAPauseTheKeyboardGoesBackToWhereTheKeysWent)
{
    // Window 9 belongs to this very process, so giving it the focus is like the user clicking into
    // the app itself.
    desktop.windowList.append({9, {0, 0, 60, 60}, "Lumagrid", "Lumagrid", QCoreApplication::applicationPid()});
    for (const QString source : {"Window", "Screen"}) {
        for (const auto& [hold, release] :
             {std::pair<C, C>{C::Pause{}, C::Pause{}}, {C::RequestStop{}, C::CancelStop{}}}) {
            // Window 7 gets the first key. Even when the whole screen is the source, the focus
            // must return there.
            desktop.activeWindowID = 7;
            desktop.pressedKeys.clear();
            start([&](auto& settings) {
                settings.source = {.source = source, .windowID = 7};
                settings.tickshutter.key = "Space";
            });
            clock.advance(0.5);
            desktop.activeWindowID = 9;
            send(hold);
            clock.advance(5);
            EXPECT_EQ(desktop.activeWindowID, 9u);
            send(release);
            clock.advance(1.1);
            EXPECT_EQ(desktop.activeWindowID, 7u);
            EXPECT_EQ(frames(), 2);
            EXPECT_EQ(desktop.pressedKeys.size(), 2);
            send(C::Stop{});
        }
    }
}

TEST_F(IntervalRun, NoKeyIsPressedInOurOwnWindowAndNoPageIsTakenTwice)
{
    desktop.windowList.append({9, {0, 0, 60, 60}, "Lumagrid", "Lumagrid", QCoreApplication::applicationPid()});
    // A key sent now would land in the app itself, so the run takes its first shot, withholds the
    // key and asks for a click. Without the key the page has not changed, and another shot would
    // show it twice.
    desktop.activeWindowID = 9;
    start([](auto& settings) {
        settings.tickshutter.key = "Space";
        settings.tickshutter.stopMode = StopMode::duration;
        settings.tickshutter.duration = 5;
    });
    // Twice the duration goes by, yet the run is still alive: waiting for the click is not
    // counted.
    clock.advance(10);
    EXPECT_EQ(workspace->run.status, "Click the target window to continue");
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(desktop.pressedKeys.size(), 0);

    desktop.activeWindowID = 7;
    clock.advance(0.9);
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(desktop.pressedKeys.size(), 1);
    clock.advance(0.4);
    EXPECT_EQ(frames(), 2);
}

TEST_F(IntervalRun, AWindowsKeysWaitWhileAnotherProgramIsInUseAndNoticeItClosing)
{
    desktop.windowList.append({8, {0, 0, 60, 60}, "Letter", "Mail", 80});
    start([](auto& settings) {
        chooseWindow(settings);
        settings.tickshutter.key = "Space";
    });
    clock.advance(0.5);
    // The shot due after the first key is still taken with the window in the background. The key
    // after it has to wait, as the run doesn't pull the focus away from a program in use. That
    // makes two frames and one key.
    desktop.activeWindowID = 8;
    clock.advance(10);
    EXPECT_EQ(desktop.activeWindowID, 8u);
    EXPECT_EQ(frames(), 2);
    EXPECT_EQ(desktop.pressedKeys.size(), 1);

    // The chosen window is first in the list. Its loss is noticed within 0.3 s, although the run
    // is waiting to send a key.
    desktop.windowList.removeFirst();
    clock.advance(0.3);
    EXPECT_TRUE(workspace->run.sourceRecovery);
}

TEST_F(IntervalRun, WaitsForItsWindowToHaveTheFocusOnlyIfThereAreKeysToSend)
{
    desktop.grantsFocus = false;
    start(chooseWindow);
    clock.advance(0.3);
    EXPECT_EQ(frames(), 1);
    send(C::Stop{});

    // The window chosen for the run before still applies, as the label checked at the end shows.
    // With a key to send, not even the first shot is taken until that window has the focus.
    start([](auto& settings) { settings.tickshutter.key = "Space"; });
    clock.advance(10);
    EXPECT_EQ(workspace->run.status,
              "Lumagrid couldn't focus the selected window. Click the target window to continue.");
    EXPECT_EQ(frames(), 0);
    desktop.activeWindowID = 7;
    clock.advance(0.2);
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(workspace->current()->sourceLabel, "Reader — Novel");
}

TEST_F(IntervalRun, NeverTakesAnotherWindowForTheChosenOne)
{
    // The title and program stay the same and the id differs. The match goes by id, so a
    // look-alike is refused, not captured.
    desktop.windowList[0].id = 8;
    start(chooseWindow);
    EXPECT_EQ(workspace->error, "Select an available window.");
    EXPECT_FALSE(workspace->run.running);
    EXPECT_EQ(desktop.captureCount + desktop.activatedWindows.size(), 0);
}

TEST_F(IntervalRun, GuardsTheWorkspaceAndEndsInItsTargetDocument)
{
    const CaptureSession guide = workspace.addDocument("Guide", "AB");
    send(C::SetCaptureTarget{guide.id, guide.frames[0].id});
    start();
    for (const C& ignored : {C(C::NewSession{"New", true}), C(C::DeleteSession{guide.id}), C(C::MakeDocument{}),
                             C(C::AddHistoryFrames{{guide.frames[0].id}}), C(C::SelectSession{guide.id})})
        send(ignored);
    EXPECT_EQ(workspace->error, std::nullopt);
    send(C::CreateDocument{"New"});
    EXPECT_EQ(workspace->error, "Finish capture before creating a Document.");
    send(C::ImportFiles{});
    EXPECT_EQ(workspace->error, "Finish capture before importing pages.");

    clock.advance(1);
    send(C::Stop{});
    EXPECT_EQ(workspace.order(), "AScreenshot 1Screenshot 2B");
    EXPECT_EQ(workspace.saved().size(), 2);
    EXPECT_EQ(workspace.saved()[0].outcome, CaptureOutcome::complete);
}

TEST_F(IntervalRun, AFullDiskEndsItWithAMessageAndKeepsTheFramesSoFar)
{
    start();
    clock.advance(1);
    {
        // The disk is full for this block alone: the third shot fails, and the next run finds room
        // again.
        const FullDisk disk(100);
        clock.advance(1);
    }
    EXPECT_FALSE(workspace->run.running);
    EXPECT_TRUE(workspace->error.value_or("").startsWith("Could not write"));
    EXPECT_TRUE(workspace->run.status.startsWith("Capture stopped · Could not write"));
    EXPECT_EQ(workspace->sessions[0].outcome, CaptureOutcome::partial);
    EXPECT_EQ(frames(), 2);
    // Two frame images and two other files, so the failed write left no remnant.
    EXPECT_EQ(filesIn(workspace.root()).size(), 2 + 2);
    // Told once in the alert, and after it in the history.
    const QUuid failed = workspace->sessions[0].id;
    send(C::ClearError{});
    EXPECT_TRUE(workspace->run.stopReasons.value(failed).startsWith("Could not write"));

    // The next run owes nothing to that one.
    start([](auto& settings) { settings.tickshutter.count = 1; });
    EXPECT_EQ(workspace->run.status, "Capture complete · 1 screenshots");
    EXPECT_EQ(workspace.saved()[0].outcome, CaptureOutcome::complete);
    EXPECT_EQ(workspace->run.stopReasons.keys(), QList{failed});

    // Kept with its session, it is told after a restart too.
    const QString reason = workspace->run.stopReasons.value(failed);
    EXPECT_EQ(workspace.saved()[1].stopReason, reason);
    EXPECT_EQ(workspace.saved()[0].stopReason, std::nullopt);
    workspace.reopen();
    EXPECT_EQ(workspace->run.stopReasons, (QHash<QUuid, QString>{{failed, reason}}));
}

TEST_F(IntervalRun, ExportsEachFrameAsThePreferencesSayAtThatMoment)
{
    const QString exports = workspace.scratchPath("new/exports");
    start([&](auto& settings) { settings.preferences = {.exportPath = exports, .autoExport = true}; });
    // Unlike the run's own settings, export preferences are read as a frame is exported. The first
    // frame went out as PNG before this change; the second follows as JPEG.
    workspace.edit([](auto& settings) { settings.preferences.autoExportJPEG = true; });
    send(C::SavePreferences{});
    clock.advance(1);

    const CaptureSession session = *workspace->current();
    const QString folder = exports + "/Lumagrid-" + uuidText(session.id) + '/';
    EXPECT_EQ(QImage(folder + uuidText(session.frames[0].id) + ".png"), QImage(workspace->fileURL(session.frames[0])));
    EXPECT_EQ(workspace->lastExportURL, folder + uuidText(session.frames[1].id) + ".jpg");
    EXPECT_EQ(QImage(*workspace->lastExportURL, "JPEG").size(), QSize(640, 400));
    EXPECT_EQ(workspace->runtimeExportRevision, 2);
}

TEST_F(IntervalRun, AnExportWithoutAFolderEndsItAfterTheFirstFrame)
{
    start([](auto& settings) { settings.preferences.autoExport = true; });
    EXPECT_EQ(workspace->error, "Choose an export folder in Settings before enabling Auto Export.");
    EXPECT_EQ(workspace->run.status,
              "Capture stopped · Choose an export folder in Settings before enabling Auto Export.");
    EXPECT_EQ(workspace.saved()[0].outcome, CaptureOutcome::partial);
}

TEST(FailingDiskDuringARun, EveryFailureIsReportedOrHarmlessAndNoListedFrameLosesItsImage)
{
    using C = WorkspaceCommand;
    for (const bool action : {false, true}) {
        // Each round lets a later file operation fail: the first, then the second, and so on. The
        // loop has no fixed end. It stops at the first round whose number was never reached, when
        // the run's operations have all had their turn.
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(QString("%1 run, operation %2").arg(action ? "click" : "interval").arg(nth).toStdString());
            FakeDesktop& desktop = FakeDesktop::install();
            ManualClock& clock = ManualClock::install();
            TestWorkspace workspace;
            const CaptureSession guide = workspace.addDocument("Guide", "AB");
            workspace.edit([](WorkspaceSnapshot& settings) {
                settings.tickshutter.countdown = 0;
                settings.tickshutter.count = 3;
                settings.clicktrail.target = ClicktrailSettings::Target::fullScreen;
            });
            workspace.send(C::SetCaptureTarget{guide.id, guide.frames[0].id});

            // Set once the document and settings are in place, so that the count starts with the
            // run. Being optional, it can be taken away before the workspace is reopened.
            std::optional<FailingFileOperation> fault(nth);
            workspace.send(C::StartCapture{action});
            clock.advance(0);
            for (int click = 0; action && click < 3; ++click) {
                desktop.click({30, 50});
                clock.advance(0.5);
            }
            workspace.send(C::Stop{});
            clock.advance(3);
            // Work on other threads may still touch files, so it has to finish before the fault is
            // asked whether it struck.
            waitForWorkers();
            const bool failed = fault->hasFailed();
            fault.reset();

            EXPECT_FALSE(workspace->run.running);
            // Unreported, only an image that nothing needs may have failed to go.
            if (!workspace->error)
                EXPECT_EQ(workspace.saved(), workspace->sessions);
            for (const CaptureSession& saved : workspace.saved())
                for (const CaptureFrame& frame : saved.frames)
                    ASSERT_TRUE(workspace.store().image(frame));
            workspace.reopen();
            ASSERT_EQ(workspace->error, std::nullopt);
            if (!failed)
                break;
        }
    }
}

TEST_F(IntervalRun, ASourceThatSendsNoPictureEndsTheRunSayingSoWhereAFailedShotAsksForAnother)
{
    start([](auto& settings) { settings.tickshutter.key = "None"; });
    clock.advance(2.5);
    ASSERT_EQ(frames(), 3);
    // A failed shot leaves the run alive and asks for another source.
    desktop.captureFailure = "The display is gone.";
    clock.advance(1);
    EXPECT_TRUE(workspace->run.running && workspace->run.sourceRecovery);
    send(C::Stop{});
    desktop.captureFailure.clear();

    start([](auto& settings) { settings.tickshutter.key = "None"; });
    clock.advance(2.5);
    // A source that sends no picture ends the run instead, with its message in both alert and
    // status. The three frames from 0, 1 and 2 s are kept.
    desktop.noPicture = "The display sent no picture within a second of being shared.";
    clock.advance(1);
    EXPECT_FALSE(workspace->run.running);
    EXPECT_FALSE(workspace->run.sourceRecovery);
    EXPECT_EQ(workspace->error, "The display sent no picture within a second of being shared.");
    EXPECT_EQ(workspace->run.status, "Capture stopped · The display sent no picture within a second of being shared.");
    EXPECT_EQ(workspace.saved().value(0).frames.size(), 3);
}
