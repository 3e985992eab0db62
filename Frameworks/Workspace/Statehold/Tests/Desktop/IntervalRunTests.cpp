/*
 * Runs timed captures on a real desktop and checks that they survive what happens around them: a
 * program that turns its pages slowly, a locked screen, a display that goes away and a process
 * killed in the middle of writing. The fixture's tests start a run of 12 frames and then move the
 * manual clock themselves, mostly through `runsUntil`, so a frame falls due only when a test
 * allows it. The kill test uses no fixture: child processes write into one shared folder, and the
 * parent loads what they left.
 */
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/PagePattern.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <csignal>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

/// Time passes only while a test waits for something, so a busy machine cannot make a run outpace its target.
struct RealIntervalRun : testing::Test {
    Desktop& desktop = useRealDesktop();
    ManualClock& clock = ManualClock::install();
    TestWorkspace workspace;

    void start(const CaptureSourceState& source)
    {
        workspace.edit([&](WorkspaceSnapshot& settings) {
            settings.source = source;
            settings.tickshutter.count = 12;
        });
        workspace.send(C::StartCapture{false});
    }

    qsizetype frames() const { return workspace.store().active()->frames.size(); }

    bool runsUntil(const std::function<bool()>& condition)
    {
        // The clock moves by 0.1 only after the condition has failed, so it stands still from the
        // moment the condition holds.
        return eventually([&] { return condition() || (clock.advance(0.1), false); }, 90);
    }

    // Skips a frame that may have been taken before the latest change. With 3 frames at the call
    // it waits for 5; `wanted` is computed once, when the lambda is made, so the goal does not
    // move along with the count.
    QSize sizeOfNextFrame()
    {
        // One may be on its way already.
        EXPECT_TRUE(runsUntil([this, wanted = frames() + 2] { return frames() >= wanted; }));
        return workspace.store().image(workspace.store().active()->frames.last()).value().size();
    }
};

/// Captures into `root` as fast as it can, and dies at the nth file operation after its second frame.
void runUntilKilled(const QString& root, int nth)
{
    useRealDesktop();
    SessionStore store(root);
    store.capture.source = "Area";
    // With no interval and a count of 1000, the run is still busy writing when the kill is due.
    store.tickshutter = {.interval = 0, .count = 1000, .countdown = 0};
    store.start(false);
    ASSERT_TRUE(eventually([&] { return store.active()->frames.size() >= 2; }));
    // Installed only after two frames exist, which is what the parent counts on. With `nth` at 3,
    // two operations pass and the third brings the counter to 0 and ends the process.
    setFileOperationHook([&] { return --nth == 0 ? raise(SIGKILL) : 0; });
    std::ignore = eventually([&] { return !store.running; });
}

} // namespace

TEST_F(RealIntervalRun, PagesThroughAnotherProgramWithNoPageTwiceOrMissing)
{
    OtherProgram reader(OtherProgram::Kind::pages);
    OtherProgram inFront(OtherProgram::Kind::pages, {150, 150, 400, 300});
    inFront.focus();
    workspace.edit([](WorkspaceSnapshot& settings) { settings.tickshutter.key = "Right Arrow"; });
    start({.source = "Window", .windowID = reader.window().id});
    ASSERT_TRUE(eventually(
        [&] {
            // Time advances only while the reader shows a page that has no frame yet. At the start
            // page 1 is ahead of 0 frames; after the first frame the clock waits until the key has
            // turned the reader to page 2. A slow reader is therefore never captured twice on one
            // page.
            if (reader.page() > frames())
                clock.advance(0.1);
            return !workspace->run.running;
        },
        120));

    QList<int> pages;
    for (const CaptureFrame& frame : workspace.saved().value(0).frames)
        pages << pageIn(workspace->image(frame).value().pixels());
    EXPECT_EQ(pages, (QList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Whatever the run has sent arrives before this key.
    xdotool({"key", "End"});
    ASSERT_TRUE(eventually([&] { return reader.keys().contains("End"); }));
    // Twelve pages need eleven turns, so no key may follow the last frame.
    EXPECT_EQ(reader.keys(), QStringList(11, "Right") << "End");
    EXPECT_EQ(inFront.keys(), QStringList());
}

TEST_F(RealIntervalRun, PausesWhileTheScreenIsLocked)
{
    start({.source = "Area", .area = {0, 0, 200, 100}});
    ASSERT_TRUE(runsUntil([&] { return workspace->run.status.startsWith("Capturing · 1 of"); }));
    setScreenLocked(true);
    ASSERT_TRUE(eventually([&] { return workspace->run.paused; }));
    clock.advance(0);
    const qsizetype taken = frames();
    clock.advance(10);
    EXPECT_EQ(frames(), taken);

    setScreenLocked(false);
    ASSERT_TRUE(eventually([&] { return !workspace->run.paused; }));
    EXPECT_EQ(sizeOfNextFrame(), QSize(400, 200));
}

TEST_F(RealIntervalRun, LosingItsDisplayMovesAScreenRunAndAsksAboutAnArea)
{
    const QRect main(0, 0, 600, 400), side(600, 0, 400, 300);
    for (const QString source : {"Screen", "Area"}) {
        setDisplays({main, side});
        start({.source = source, .displayID = desktop.displays().last().id, .area = {50, 50, 200, 100}});
        EXPECT_EQ(sizeOfNextFrame(), source == "Area" ? QSize(400, 200) : QSize(800, 600));
        // Waits until something sleeps on the clock, so that the display goes away between two
        // frames.
        ASSERT_TRUE(eventually([&] { return clock.sleeperCount() > 0; }));
        setDisplays({main});

        if (source == "Screen") {
            ASSERT_TRUE(eventually([&] { return workspace->run.status == "Display changed · capturing A"; }));
            EXPECT_EQ(sizeOfNextFrame(), QSize(1200, 800));
        } else {
            ASSERT_TRUE(eventually([&] { return workspace->run.sourceRecovery; }));
            // An area run does not move by itself: the source has to name a display that is still
            // there before the run is told to recover.
            workspace.edit([&](WorkspaceSnapshot& settings) { settings.source.displayID = desktop.mainDisplayID(); });
            workspace.send(C::RecoverSource{});
            EXPECT_EQ(sizeOfNextFrame(), QSize(400, 200));
        }
        workspace.send(C::Stop{});
        EXPECT_EQ(workspace->error, std::nullopt);
    }
}

TEST(KilledRun, LeavesAHistoryThatLoadsWithEveryFrameReadable)
{
    // The victim is this test started anew. It inherits the folder, and leaves its temporary files there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TemporaryFolder folder;
    const QString outer = qEnvironmentVariable("TMPDIR", "/tmp");
    // In a child the variable is already set, so it takes the parent's folder and not the `folder`
    // it has just made.
    const QString shared = qEnvironmentVariable("KILLED_RUN_FOLDER", folder.path());
    for (const char* name : {"KILLED_RUN_FOLDER", "TMPDIR"})
        qputenv(name, shared.toLocal8Bit());

    constexpr int operationsOfOneFrame = 8;
    for (int nth = 1; nth <= operationsOfOneFrame; ++nth)
        EXPECT_EXIT(runUntilKilled(shared + "/Data", nth), testing::KilledBySignal(SIGKILL), "");
    qputenv("TMPDIR", outer.toLocal8Bit());

    const SessionStore store(shared + "/Data");
    EXPECT_EQ(*store.error, std::nullopt);
    // The children share one history, so a session lost to any of the kills would show up in this
    // count.
    EXPECT_EQ(store.sessions->size(), operationsOfOneFrame);
    for (const CaptureSession& session : *store.sessions) {
        EXPECT_GE(session.frames.size(), 2);
        for (const CaptureFrame& frame : session.frames)
            EXPECT_EQ(store.image(frame).value().pixels().size(), QSize(1600, 1200));
    }
}
