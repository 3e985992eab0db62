/*
 * Runs click captures on a fake desktop and clock and checks what they record: which clicks become
 * steps, what picture, title and marks a step gets, and how a run pauses, stops, fails and hands
 * over its result. The fixture writes settings into the workspace before it sends the start
 * command, and lets time pass after a click so that the step can be taken. Tests change the
 * desktop, drive the run by commands and read the saved sessions or the run's status. The last
 * test covers the label of the chosen target, without a run.
 */
#include <Contracts/ClicktrailTargetLabel.h>
#include <StateholdTestSupport/IntervalRunFixture.h>

using namespace lumagrid;

namespace {

using Target = ClicktrailSettings::Target;
constexpr KeyStroke shortcut{19, KeyStroke::ctrl | KeyStroke::shift};
// Window 7 covers 10 to 110 across and 10 to 90 down, so the first point is in it. The second is
// beside it but still on the screen of 320 × 200.
constexpr QPointF inWindow(30, 50), outsideWindow(200, 150);

struct ClickRun : IntervalRunFixture {
    // Replaces the click settings as a whole, so nothing of an earlier round carries over. The
    // window and the area are set for each target, and the countdown is 0 so that the run listens
    // at once.
    void start(const ClicktrailSettings& clicktrail = {})
    {
        workspace.edit([&](WorkspaceSnapshot& settings) {
            settings.tickshutter.countdown = 0;
            settings.clicktrail = clicktrail;
            settings.source = {.source = source(clicktrail.target), .windowID = 7, .area = {20, 40, 60, 30}};
        });
        send(C::StartCapture{true});
    }
    // The default pause of 0.4 lets a click become a step of its own. Clicks that follow each
    // other after 0.2 count as one burst.
    void click(QPointF point, quint64 modifiers = 0, double pauseAfter = 0.4)
    {
        desktop.click(point, modifiers);
        clock.advance(pauseAfter);
    }
    // value(0) gives an empty session when nothing is saved, so a run without a step reads as an
    // empty list.
    QList<CaptureFrame> steps() const { return workspace.saved().value(0).frames; }
    QImage pixelsOf(const CaptureFrame& step) const { return workspace->image(step).value().pixels(); }
};

} // namespace

TEST_F(ClickRun, CutsEachTargetAndMarksTheClick)
{
    desktop.activeWindowID = 7;
    desktop.controls = {{.title = "Save"}};
    struct Case {
        Target target;
        QRectF region;
        const char* source;
        const char* label;
    };
    for (const auto& [target, region, source, label] :
         {Case{Target::activeWindow, {10, 10, 100, 80}, "Active Window · Reader", "Active Window"},
          {Target::fullScreen, {0, 0, 320, 200}, "Reader", "Display 1 · 320 × 200"},
          {Target::specificWindow, {10, 10, 100, 80}, "Reader", "Reader — Novel"},
          {Target::captureArea, {20, 40, 60, 30}, "Reader", "Custom Area"}}) {
        start({.target = target});
        EXPECT_EQ(workspace->run.status, "Recording clicks · switch to your target app");
        click(inWindow);
        EXPECT_EQ(workspace->run.status, "1 steps captured");
        send(C::Stop{});

        const CaptureFrame step = steps().value(0);
        EXPECT_EQ(step.title, "Click \"Save\"");
        EXPECT_EQ(step.source, source);
        EXPECT_EQ(workspace.saved().value(0).sourceLabel, label);
        // The fake screen has two pixels to a point, so the window's 100 × 80 points give 200 ×
        // 160 pixels.
        EXPECT_EQ(pixelsOf(step).size(), region.size().toSize() * 2);
        // The focus point is a fraction of the picture. In the window's region the click at x 30
        // is (30 - 10) / 100 = 0.2, and 10 + 0.2 × 100 leads back to 30.
        EXPECT_NEAR(region.x() + step.focusPoint().value().x * region.width(), inWindow.x(), 1e-6);
        EXPECT_NEAR(region.y() + step.focusPoint().value().y * region.height(), inWindow.y(), 1e-6);
    }
}

TEST_F(ClickRun, CapturesItsOwnChoiceInItsTargetsKindAndGivesAutoCaptureItsSourceBack)
{
    // Auto Capture's window is not on screen, so a click run on it would fail at its start.
    const CaptureSourceState autoCapture{.source = "Area", .windowID = 3, .area = {20, 40, 60, 30}, .areaSaved = true};
    const CaptureSourceState own{.source = "Window", .windowID = 7, .area = {0, 0, 50, 50}};
    // Asks the capture engine itself, since the snapshot could show the right source while the
    // engine still holds another.
    const auto chosen = [this] {
        const CaptureEngine::Choice choice = workspace.store().capture.choice();
        return std::tuple(choice.source, choice.windowID, choice.area);
    };
    for (const auto [target, kind] : {std::pair{Target::activeWindow, "Screen"},
                                      {Target::fullScreen, "Screen"},
                                      {Target::specificWindow, "Window"},
                                      {Target::captureArea, "Area"}}) {
        workspace.edit([&](WorkspaceSnapshot& settings) {
            settings.tickshutter.countdown = 0;
            settings.clicktrail = {.target = target};
            settings.source = autoCapture;
        });
        send(C::StartCapture{true, own});
        // The target decides the kind, even against the "Window" in `own`, while the window and
        // the area come from `own` unchanged.
        EXPECT_EQ(chosen(), std::tuple(QString(kind), 7, QRectF(0, 0, 50, 50)));
        click(inWindow);
        send(C::Stop{});
        EXPECT_EQ(chosen(), std::tuple(QString("Area"), 3, QRectF(20, 40, 60, 30)));
        EXPECT_EQ(workspace->source.source, "Area");
        EXPECT_EQ(steps().size(), 1) << kind;
    }
}

TEST_F(ClickRun, TakesOnlyTheClicksThatTheSettingsAllow)
{
    using Mode = ClicktrailSettings::ClickMode;
    struct Case {
        ClicktrailSettings settings;
        QPointF point;
        quint64 modifiers;
        /// Nothing for no step.
        std::optional<qsizetype> marks;
    };
    int number = 0;
    // With captureOutsideClicks a click beside the window gives a step without a mark, which is 0
    // and not nothing. The screen ends before x 320, so a click there gives no step, whatever that
    // setting says.
    for (const auto& [settings, point, modifiers, marks] : {
             Case{{.clickMode = Mode::onlyWithKey}, inWindow, KeyStroke::alt, 1},
             {{.clickMode = Mode::onlyWithKey}, inWindow, KeyStroke::ctrl, std::nullopt},
             {{.clickMode = Mode::skipWithKey}, inWindow, KeyStroke::alt, std::nullopt},
             {{.clickMode = Mode::never}, inWindow, 0, std::nullopt},
             {{.target = Target::specificWindow}, outsideWindow, 0, std::nullopt},
             {{.target = Target::specificWindow, .captureOutsideClicks = true}, outsideWindow, 0, 0},
             {{.target = Target::fullScreen, .captureOutsideClicks = true}, {320, 10}, 0, std::nullopt},
             {{.target = Target::activeWindow}, outsideWindow, 0, 1},
             {{.target = Target::activeWindow}, {320, 10}, 0, std::nullopt},
         }) {
        start(settings);
        click(point, modifiers);
        // Keeps a run without a step apart from a step without marks, and reads the first step
        // when there is one.
        EXPECT_EQ(steps().isEmpty() ? std::nullopt : std::optional(steps()[0].marks.size()), marks) << number++;
        send(C::Stop{});
    }
}

TEST_F(ClickRun, TakesOneStepForABurstAndNoneWhilePaused)
{
    start();
    for (int burst = 0; burst < 4; ++burst)
        click(inWindow, 0, 0.2);
    // Together with the pause after the last click this makes 0.4 since the burst ended, enough
    // for its one step.
    clock.advance(0.2);
    EXPECT_EQ(frames(), 1);

    send(C::Pause{});
    const int captures = desktop.captureCount;
    click(inWindow);
    // A pause holds back a capture that is asked for by command as well as one by click.
    send(C::CaptureNow{});
    EXPECT_EQ(desktop.captureCount, captures);
    // The same command resumes a paused run, so the next click counts again.
    send(C::Pause{});
    click(inWindow);
    EXPECT_EQ(frames(), 2);
}

TEST_F(ClickRun, ShowsTheScreenBeforeAClickButAtTheMomentOfAShortcut)
{
    desktop.controls = {{.title = "Save"}};
    // The shortcut has to give one step whether or not the desktop grants the hot key.
    for (const bool hotKeyTaken : {false, true}) {
        desktop.hotKeyTaken = hotKeyTaken;
        // The colours date the pictures: red is the start, green the time before the click, and
        // blue the moment of the click and the shortcut. The click's step must show green, so it
        // uses a picture from before the click but not the one from the start.
        desktop.windowColors[7] = Qt::red;
        start({.includeToolbar = true});
        desktop.windowColors[7] = Qt::green;
        clock.advance(0.2);
        desktop.windowColors[7] = Qt::blue;
        desktop.click(inWindow);
        // The same key without Shift is not the shortcut and must not add a third step.
        desktop.type({19, KeyStroke::ctrl});
        desktop.type(shortcut);
        send(C::Stop{});

        ASSERT_EQ(steps().size(), 2);
        EXPECT_EQ(pixelsOf(steps()[0]).pixelColor(5, 5), Qt::green);
        EXPECT_EQ(pixelsOf(steps()[1]).pixelColor(5, 5), Qt::blue);
        EXPECT_EQ(steps()[1].title, "Click here");
        EXPECT_EQ(desktop.lastOwnWindows, OwnWindows::panels);
        EXPECT_FALSE(desktop.isWatchingClicks() || desktop.isWatchingKeys() || desktop.hasHotKey());
    }
}

TEST_F(ClickRun, StopsOnlyOnceThePendingStepsAreSavedInOrder)
{
    desktop.controls = {{.title = "Save"}};
    desktop.pointer = inWindow;
    start();
    // Holds back the first screenshot until the test resolves it, so that a later step could be
    // ready before an earlier one.
    const Promise<> slowScreenshot;
    desktop.captureDelay = [&] { return slowScreenshot.wait(); };
    send(C::CaptureNow{});
    // The delay is removed before the click, so the click's step does not wait for a screenshot of
    // its own. It must still be saved after the one that was asked for first.
    desktop.captureDelay = {};
    click(inWindow);
    send(C::Stop{});
    EXPECT_TRUE(workspace->run.running);
    EXPECT_EQ(workspace->run.status, "Saving pending steps…");

    // The run is still saving but no longer takes clicks, so the total stays at 2.
    click(inWindow);
    slowScreenshot.resolve();
    clock.advance(0);
    EXPECT_FALSE(workspace->run.running);
    EXPECT_EQ(workspace->run.status, "Capture complete · 2 screenshots");
    EXPECT_EQ(workspace.order(), "Click hereClick \"Save\"");
}

TEST_F(ClickRun, LeavesALinkedDocumentAndHistoryCopyOrNothing)
{
    const CaptureSession older = workspace.addSession("Older", "A");
    start();
    send(C::Stop{});
    // A run that ends without a step leaves no session behind; the one here is `older`.
    EXPECT_EQ(workspace.saved().size(), 1);

    start({.markClickedArea = false});
    click(inWindow);
    const QUuid id = workspace.saved()[0].id;
    // Neither this deletion nor the selection of another session holds while the run goes on:
    // after Stop its document is still there and is the selected one.
    send(C::DeleteClicktrailWork{id});
    send(C::SelectSession{older.id});
    send(C::Stop{});
    EXPECT_EQ(workspace->run.finishedActionDocument, id);
    EXPECT_EQ(workspace->selectedSession, id);
    workspace.store().finishActionRun(id);

    workspace.reopen();
    EXPECT_FALSE(workspace->clicktrail.markClickedArea);
    // The three are the run's document, its history copy and `older`.
    ASSERT_EQ(workspace->sessions.size(), 3);
    const CaptureSession document = workspace->sessions[0], copy = workspace->sessions[1];
    EXPECT_EQ(document.originalCaptureID, copy.id);
    EXPECT_TRUE(document.isDocument == true && copy.isDocument != true);
    EXPECT_TRUE(document.origin == "clicktrail" && copy.origin == "clicktrail");
    EXPECT_EQ(copy.frames[0].filename, document.frames[0].filename);
    // The document carries the mark even with markClickedArea off, while the copy keeps the plain
    // picture.
    EXPECT_TRUE(copy.frames[0].marks.isEmpty() && !document.frames[0].marks.isEmpty());

    // Deleting the document takes its copy along, and then the image file that both of them name.
    send(C::DeleteClicktrailWork{id});
    EXPECT_EQ(workspace.saved().size(), 1);
    EXPECT_EQ(workspace.imageFiles(), QStringList{older.frames[0].filename});
}

TEST_F(ClickRun, HandsItsStepsToTheTargetDocument)
{
    const CaptureSession guide = workspace.addDocument("Guide", "AB");
    // The target names a page as well as a document, so the step lands between "A" and "B" and not
    // at the end.
    send(C::SetCaptureTarget{guide.id, guide.frames[0].id});
    start();
    desktop.click(inWindow);
    send(C::Stop{});
    EXPECT_EQ(workspace.order(), "AClick hereB");
    // The guide is the one session here: the run adds neither a document nor a history copy of its
    // own.
    EXPECT_EQ(workspace.saved().size(), 1);
    EXPECT_EQ(workspace.imageFiles().size(), 3);
}

TEST_F(ClickRun, CountsDownBeforeItListens)
{
    workspace.edit([](WorkspaceSnapshot& settings) { settings.tickshutter.countdown = 2; });
    send(C::StartCapture{true});
    // This click comes during the countdown of 2 and leaves no step, so the total further down is
    // 1.
    click(inWindow, 0, 1);
    EXPECT_EQ(workspace->run.status, "Starting in 1…");
    clock.advance(1);
    click(inWindow);
    EXPECT_EQ(frames(), 1);
}

TEST_F(ClickRun, SaysWhatFailsAndGoesOnWhereItCan)
{
    desktop.captureFailure = "No picture.";
    start();
    EXPECT_FALSE(workspace->run.running);
    EXPECT_EQ(workspace->error, "No picture.");
    send(C::ClearError{});

    desktop.captureFailure.clear();
    start({.target = Target::specificWindow});
    // Makes file operations fail as on a full disk. The step of this click is lost and the error
    // says why, but the run goes on and the next click gives a step.
    setFileOperationHook([] { return ENOSPC; });
    click(inWindow);
    setFileOperationHook({});
    EXPECT_TRUE(workspace->error.value_or("").contains("No space left"));
    click(inWindow);
    EXPECT_EQ(frames(), 1);

    desktop.windowList.clear();
    clock.advance(0.2);
    EXPECT_TRUE(workspace->run.paused && workspace->run.sourceRecovery);
    EXPECT_EQ(workspace->run.status, "Capture source unavailable · choose a replacement");
    send(C::RecoverSource{});
    clock.advance(0.2);
    click(outsideWindow);
    // The replacement is the whole screen, 320 × 200 points at two pixels each. The step that
    // failed is not in the list, so this one has index 1.
    EXPECT_EQ(pixelsOf(steps().value(1)).size(), QSize(640, 400));

    // The step that could not be saved is missing from the guide.
    send(C::Stop{});
    EXPECT_EQ(workspace->run.status, "Capture incomplete · 2 screenshots");
    for (const CaptureSession& documentAndCopy : workspace.saved())
        EXPECT_EQ(documentAndCopy.outcome, CaptureOutcome::partial);
}

TEST_F(ClickRun, ALockHoldsItQuietlyAndADisplayChangeAsksForAnotherSourceAtOnce)
{
    // Without a run a change of displays asks for nothing.
    send(DesktopEvent::displaysChanged);
    EXPECT_FALSE(workspace->run.sourceRecovery);
    // A lock pauses the run without touching its status, and unlocking brings back the state from
    // before. A run that was already paused must therefore stay paused.
    for (const bool pausedBefore : {false, true}) {
        start();
        if (pausedBefore)
            send(C::Pause{});
        const QString status = workspace->run.status;
        send(DesktopEvent::screenLocked);
        click(inWindow);
        EXPECT_TRUE(workspace->run.paused);
        EXPECT_EQ(workspace->run.status, status);
        send(DesktopEvent::screenUnlocked);
        EXPECT_EQ(workspace->run.paused, pausedBefore);
        EXPECT_EQ(frames(), 0);
        send(C::Stop{});
    }

    start();
    send(DesktopEvent::displaysChanged);
    EXPECT_TRUE(workspace->run.paused && workspace->run.sourceRecovery);
    EXPECT_EQ(workspace->run.status, "Display configuration changed · choose a display");
    click(inWindow);
    EXPECT_EQ(frames(), 0);
    send(C::RecoverSource{});
    EXPECT_EQ(workspace->run.status, "Capture resumed");
    clock.advance(0.2);
    click(inWindow);
    EXPECT_EQ(frames(), 1);
}

TEST(ClicktrailTargetLabel, NamesTheChosenSourceWhileItIsListed)
{
    // Window 7 is listed and gives its title. Display 2 is not, as the list holds just display 1,
    // so the label falls back to the general one.
    WorkspaceSnapshot snapshot{
        .source = {.displayID = 2, .windowID = 7, .windows = {{7, "Novel"}}, .displays = {{1, "Left"}}}};
    for (const auto& [target, label] :
         {std::pair{Target::specificWindow, "Novel"}, {Target::fullScreen, "Full Screen"}}) {
        snapshot.clicktrail.target = target;
        EXPECT_EQ(clicktrailTargetLabel(snapshot), label);
    }
}
