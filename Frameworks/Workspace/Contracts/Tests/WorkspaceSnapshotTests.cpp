/*
 * Feeds runtime updates to a snapshot held by a view and checks what it takes over and what it
 * keeps. `held` is the view's snapshot and `store` the runtime's; both start equal, with the same
 * ids. A test changes `store`, wraps it with `next`, and passes it to `acceptRuntime`. Since
 * `next` copies `store`, changes must be made before it is called.
 */
#include <Contracts/RuntimeUpdate.h>
#include <Testing/Testing.h>

using namespace lumagrid;

namespace {

struct Snapshots : testing::Test {
    CaptureFrame a, b, c, other;
    CaptureSession first{.frames = {a, b}}, second{.frames = {other}};
    WorkspaceSnapshot held{
        .sessions = {first, second}, .selectedSession = first.id, .selectedFrame = b.id, .exportSelection = {b.id}};
    WorkspaceSnapshot store = held;

    // One version above the held one, so the update counts as news. It relies on `acceptRuntime`
    // raising the held version each time.
    RuntimeUpdate next() const { return {held.runtimeVersion + 1, store}; }
};

} // namespace

TEST_F(Snapshots, ACopySharesEveryListHoweverLong)
{
    held.sessions[0].frames.resize(100'000, a);
    WorkspaceSnapshot copy = held;
    EXPECT_TRUE(copy.sessions.isSharedWith(held.sessions));
    // Writing to the copy detaches its list of sessions, but the frames within them must stay
    // shared. They are read through `at`, because the subscript operator on a list that is not
    // const would detach it.
    copy.sessions[1].name = "Changed";
    EXPECT_TRUE(copy.sessions.at(0).frames.isSharedWith(held.sessions.at(0).frames));
    EXPECT_NE(copy, held);
}

TEST_F(Snapshots, AnOldUpdateChangesNothingAndNoneClearsAnError)
{
    held.error = "Kept";
    store.run = {.running = true,
                 .paused = true,
                 .status = "Recording clicks",
                 .stopReasons = {{first.id, "The disk is full."}},
                 .stopConfirmation = true,
                 .sourceRecovery = true,
                 .finishedActionDocument = first.id,
                 .isActionRun = true,
                 .websiteStates = {{"a", {}}},
                 .websiteRunning = true};
    store.lastExportURL = "/export";
    const WorkspaceSnapshot before = held;
    // Version 0 equals the version already held, and an equal version is as old as a lower one.
    held.acceptRuntime({0, store});
    EXPECT_EQ(held, before);

    held.acceptRuntime(next());
    EXPECT_EQ(held.run, store.run);
    EXPECT_EQ(held.error, "Kept");
    // The address of an export is taken only when the export revision rises: it is 0 on both sides
    // here, and 1 in the next update.
    EXPECT_FALSE(held.lastExportURL);
    store.runtimeExportRevision = 1;
    held.acceptRuntime(next());
    EXPECT_EQ(held.lastExportURL, "/export");
}

TEST_F(Snapshots, TheSelectionIsTakenOnlyOnceOurCommandsHaveRun)
{
    // A command has been sent that the runtime, still at 0, has not executed, so its selection is
    // behind the view's.
    held.commandSequence = 1;
    store.selectedSession = second.id;
    store.exportSelection = {a.id, other.id};
    held.acceptRuntime(next());
    EXPECT_EQ(held.selectedSession, first.id);

    store.commandSequence = 1;
    held.acceptRuntime(next());
    EXPECT_EQ(held.selectedSession, second.id);
    // The selected frame `b` is not in the second session, so that session's own frame takes its
    // place. For the same reason `a` drops out of the export selection.
    EXPECT_EQ(held.selectedFrame, other.id);
    EXPECT_EQ(held.exportSelection, QSet{other.id});
}

TEST_F(Snapshots, ARunTicksOnlyItsNewFramesAndOnlyInTheSessionOnShow)
{
    store.run.running = true;
    store.sessions[0].frames = {b, a, c};
    RuntimeUpdate update = next();
    update.latestFrame = c.id;
    // The run names all three frames, but `a` was already there and not ticked, so it must stay
    // that way. Only `c` is new.
    update.frameIDs = {a.id, b.id, c.id};

    // A copy, as the same version would be ignored if `held` took it twice.
    WorkspaceSnapshot watching = held;
    watching.acceptRuntime(update);
    EXPECT_EQ(watching.selectedFrame, c.id);
    EXPECT_EQ(watching.exportSelection, QSet({b.id, c.id}));

    // The run now fills the second session while the first is on show, so `c` is not ticked.
    update.activeSession = second.id;
    held.acceptRuntime(update);
    EXPECT_EQ(held.exportSelection, QSet{b.id});
}

TEST_F(Snapshots, ARunThatGoesOnWithAnotherSourceLeavesItForTheNext)
{
    struct Case {
        bool running, recovering;
        quint32 display;
        const char* kind;
        quint32 displayAfter;
    };
    // In the first row the run's source replaces the shown one. In the second, display 0 leaves
    // the shown display 1 in place. A run that waits for a source, or none at all, leaves the
    // user's choice alone.
    for (auto [running, recovering, display, kind, displayAfter] : {Case{true, false, 2, "Screen", 2},
                                                                    {true, false, 0, "Screen", 1},
                                                                    {true, true, 2, "Window", 1},
                                                                    {false, false, 2, "Window", 1}}) {
        WorkspaceSnapshot shown = held;
        shown.source = {.source = "Window", .displayID = 1, .windowID = 7};
        store.run.running = running;
        store.run.sourceRecovery = recovering;
        store.source = {.source = "Screen", .displayID = display};
        shown.acceptRuntime(next());
        EXPECT_EQ(shown.source.source, kind) << running << recovering << display;
        EXPECT_EQ(shown.source.displayID, displayAfter) << running << recovering << display;
        // The runtime's source names no window, and in no row may that clear the one shown.
        EXPECT_EQ(shown.source.windowID, 7);
    }
}

TEST_F(Snapshots, TheActiveSessionIsTheRunsAndOnlyWhileItGoesOn)
{
    // Both passes name the second session. The first takes it, and the next must clear it again,
    // since `held` carries over.
    for (const bool running : {true, false}) {
        store.run.running = running;
        RuntimeUpdate update = next();
        update.activeSession = second.id;
        held.acceptRuntime(update);
        EXPECT_EQ(held.activeSession, running ? std::optional(second.id) : std::nullopt);
    }
}
