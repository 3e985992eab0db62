/*
 * Drives the running program through its visible controls on a real desktop and checks the
 * sessions and pictures that it leaves. The fixture holds the program, and its helpers poll the
 * sessions until a frame or an outcome is there, as captures go on in another process. Other
 * windows show numbered pages or a form, so a picture tells what was captured and, for pages, in
 * which order.
 */
#include <AppTestSupport/RunningProgram.h>
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/PagePattern.h>
#include <DesktopTestSupport/RealDesktop.h>

#include <QFileInfo>

using namespace lumagrid;

namespace {

/// Clear of the main window and of the recording panel.
constexpr QRect aside(30, 60, 400, 300);

// `desktop` stands before `program`, so `useRealDesktop` has returned before the program object is
// made.
struct Capture : testing::Test {
    Desktop& desktop = useRealDesktop();
    RunningProgram program;

    // Zero while no session exists, since `value(0)` then gives an empty one.
    qsizetype frameCount() const { return program.sessions().value(0).frames.size(); }
    QImage picture(const CaptureFrame& frame) const { return QImage(frame.pathIn(program.dataFolder())); }

    void waitForMoreThan(qsizetype frames) const
    {
        // A failure here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(eventually([&] { return frameCount() > frames; }, 60));
    }

    CaptureSession endedSession() const
    {
        // Not an `ASSERT`, as that cannot return from a function with a result.
        EXPECT_TRUE(eventually([&] { return program.sessions().value(0).outcome.has_value(); }, 60));
        return program.sessions().value(0);
    }

    void startLongRun(const QString& interval = "0.3") const
    {
        // At 0.3 s apart, 5000 frames take 25 minutes, so the run does not end by itself during a
        // test.
        program.fill("Number of screenshots", "5000");
        program.fill("Interval", interval);
        program.fill("Countdown", "0");
        program.click("Start Auto Capture", "push button");
        waitForMoreThan(0);
    }
};

} // namespace

TEST_F(Capture, AFirstStartNeedsNothingButTheButton)
{
    // Nothing is filled in, so the five frames of the whole display come from the defaults.
    program.click("Start Auto Capture", "push button");
    const CaptureSession session = endedSession();
    EXPECT_EQ(session.outcome, CaptureOutcome::complete);
    ASSERT_EQ(session.frames.size(), 5);
    EXPECT_EQ(picture(session.frames.last()).size(), QSize(3840, 2160));
}

TEST_F(Capture, AnIntervalRunTurnsThePagesOfAChosenWindow)
{
    const OtherProgram reader(OtherProgram::Kind::pages, aside, "Novel");
    program.click("Choose Source…");
    program.click("Window", "radio button");
    program.click(reader.window().application + " — Novel");
    program.click("Use This Source");
    program.fill("Number of screenshots", "3");
    program.fill("Countdown", "1");
    program.click("Record Key");
    program.press("Right");
    program.click("Start Auto Capture", "push button");

    QList<int> pages;
    for (const CaptureFrame& frame : endedSession().frames)
        pages.append(pageIn(picture(frame)));
    // Page 1 comes first, so no key may be pressed before the first frame, and exactly one between
    // frames.
    EXPECT_EQ(pages, (QList{1, 2, 3}));
}

TEST_F(Capture, PagingGoesOnWithTheNextPageAfterEveryInterruption)
{
    OtherProgram reader(OtherProgram::Kind::pages, aside, "Novel");
    const TemporaryFolder exports;
    program.click("Choose Source…");
    program.click("Window", "radio button");
    program.click(reader.window().application + " — Novel");
    program.click("Use This Source");
    program.click("Record Key");
    program.press("Right");
    program.click("Also save each screenshot to a folder");
    program.choosePath(exports.path());
    startLongRun("1");

    program.click("Pause capture");
    program.click("Resume capture");
    // The count is read before the wait: at 4 frames this waits for 6, so one frame already under
    // way is not enough.
    waitForMoreThan(frameCount() + 1);
    program.click("Stop capture");
    program.click("No");
    waitForMoreThan(frameCount() + 1);
    program.choose("File", "Quit");
    program.click("Keep Capturing");
    waitForMoreThan(frameCount() + 1);
    // A click on the program itself takes the focus off the reader; the run then waits until the
    // reader has it again.
    program.click("Auto Capture");
    program.waitFor("Click the target window to continue");
    reader.focus();
    waitForMoreThan(frameCount());
    program.click("Finish");

    const CaptureSession session = endedSession();
    // Frame n must show page n, so a page skipped or taken twice at any interruption fails here.
    for (int page = 0; const CaptureFrame& frame : session.frames)
        EXPECT_EQ(pageIn(picture(frame)), ++page);
    EXPECT_TRUE(QFileInfo::exists(exports.filePath("Lumagrid-" + uuidText(session.id))));
}

TEST_F(Capture, ConfirmingACustomAreaStartsTheRunOnIt)
{
    OtherProgram reader(OtherProgram::Kind::pages, aside);
    const QPoint corner = reader.place("content").topLeft().toPoint();
    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    program.click("Custom Area…");
    // Keys go to the focused window, so the area must have the focus before Escape is sent.
    ASSERT_TRUE(eventually([&] { return program.waitFor("Capture area").focused; }));
    program.press("Escape");
    program.drag(corner, corner + QPoint(200, 100));
    program.press("Return");

    const QImage shot = picture(endedSession().frames.value(0));
    // The area of 200 by 100 points yields 400 by 200 pixels, as the display has a scale of 2.
    // Equal images need equal formats, hence the conversion.
    EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32), pagePattern(1, {200, 100}).scaled(400, 200));
}

TEST_F(Capture, ARunPausesAndIsStoppedOnlyOnceThatIsConfirmed)
{
    startLongRun();
    EXPECT_FALSE(program.waitFor("Number of screenshots").enabled);
    program.click("Pause capture");
    program.waitFor("Paused · *");
    program.click("Resume capture");
    waitForMoreThan(frameCount() + 1);

    program.click("Stop capture");
    program.click("No");
    waitForMoreThan(frameCount() + 1);
    program.click("Stop capture");
    program.waitFor("Do you want to stop the automation?");
    program.click("Yes");
    // The waits add up: at least 1 frame from the start, then 3, then 5.
    EXPECT_GT(endedSession().frames.size(), 4);
    program.waitUntilGone("Recording controls");
    program.reach("Start Auto Capture", "push button");
}

TEST_F(Capture, QuittingDuringARunAsksFirstAndKeepsTheFrames)
{
    startLongRun();
    program.press("ctrl+q");
    program.click("Keep Capturing");
    waitForMoreThan(frameCount() + 1);

    program.choose("File", "Quit");
    program.click("Quit Lumagrid");
    // Waits for the process to end, so what is checked next has outlived it.
    ASSERT_TRUE(eventually([&] { return !program.isRunning(); }));
    const CaptureSession session = endedSession();
    EXPECT_GT(session.frames.size(), 2);
    for (const CaptureFrame& frame : session.frames)
        EXPECT_FALSE(picture(frame).isNull());
}

TEST_F(Capture, ARunWhoseWindowClosesGoesOnWithTheDisplayThatIsChosen)
{
    OtherProgram reader(OtherProgram::Kind::pages, aside, "Novel");
    const OtherProgram bystander(OtherProgram::Kind::pages, aside.translated(0, 400), "Diary");
    program.click("Choose Source…");
    program.click("Window", "radio button");
    program.click(reader.window().application + " — Novel");
    program.click("Use This Source");
    startLongRun();

    reader.close();
    program.waitFor("Continue with Selected Display");
    // Escape must not close the sheet: the next click needs its button.
    program.press("Escape");
    program.click("Continue with Selected Display");
    waitForMoreThan(frameCount() + 1);
    program.click("Finish");
    EXPECT_EQ(picture(endedSession().frames.last()).size(), QSize(3840, 2160));

    // The screen and the next run go on with the display, not with the window that is gone.
    program.waitFor("Entire Screen");
    EXPECT_FALSE(program.find("The chosen window is no longer on screen"));
    program.fill("Number of screenshots", "1");
    program.click("Start Auto Capture", "push button");
    // The first run already has an outcome, so without this wait `endedSession` could return it in
    // place of the second.
    ASSERT_TRUE(eventually([&] { return program.sessions().size() == 2; }, 60));
    EXPECT_EQ(picture(endedSession().frames.value(0)).size(), QSize(3840, 2160));
    EXPECT_FALSE(program.find("Use This Source"));
}

TEST_F(Capture, AClickRunMakesAGuideOfTheClicks)
{
    OtherProgram form(OtherProgram::Kind::controls, aside);
    program.click("Action Capture");
    program.click("Start Action Capture");
    program.waitFor("Recording clicks · switch to your target app");
    program.clickAt(form.place("Save").center().toPoint());
    waitForMoreThan(0);
    // The shortcut adds a frame without a click, which makes the second of the two.
    program.press("ctrl+shift+2");
    waitForMoreThan(1);
    program.click("Finish");
    ASSERT_TRUE(eventually([&] { return program.sessions().size() == 2; }));

    const CaptureSession guide = program.sessions().first();
    ASSERT_EQ(guide.frames.size(), 2);
    EXPECT_EQ(guide.frames[0].marks.value(0).kind, Mark::Kind::clickMarker);
    // The picture is the form's window alone, at two pixels a point.
    EXPECT_EQ(picture(guide.frames[0]).size(), (form.window().frame.size() * 2).toSize());
    program.choose("View", "Action Capture");
    program.waitFor(guide.name, "list item");
}
