/*
 * Checks how a command gets to the store and how its answer comes back. A queue runs the commands
 * of a lane by their numbers, an effect sends a command with the current settings, and the answer
 * is merged into the held snapshot as far as its sequence, its version and the command allow. The
 * queue and the merge are tested directly with made-up input, the rest through a test workspace.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Statehold/WorkspaceCommandQueue.h>
#include <Statehold/WorkspaceEffects.h>
#include <StateholdTestSupport/CommandLog.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using C = WorkspaceCommand;

TEST(CommandQueue, RunsEachLaneInOrderAndOneCommandAtATime)
{
    WorkspaceCommandQueue queue;
    QString log;
    const Promise<> panelClosed;
    // Writes the name when the command runs, not when it is submitted, so the log shows the order
    // of running.
    const auto note = [&](char name) {
        return [&log, name] {
            log += name;
            return ready(WorkspaceResponse());
        };
    };
    const QUuid lane = QUuid::createUuid();
    // A lane begins at number 1, so 3 and 2 have to wait while the other lane runs its command at
    // once.
    queue.submit(lane, 3, note('3'));
    queue.submit(lane, 2, note('2'));
    queue.submit(QUuid::createUuid(), 1, note('x'));
    settle();
    EXPECT_EQ(log, "x");

    // Number 1 stays unfinished until the promise is resolved, and number 2 must not start in the
    // meantime.
    queue.submit(lane, 1, [&]() -> Task<WorkspaceResponse> {
        log += '1';
        co_await panelClosed.wait();
        co_return {};
    });
    settle();
    EXPECT_EQ(log, "x1");
    panelClosed.resolve();
    settle();
    EXPECT_EQ(log, "x123");

    // Number 2 has already run in this lane, so a second one is refused with an exception and its
    // command does not run.
    EXPECT_THROW(await(queue.submit(lane, 2, note('!')).wait()), std::logic_error);
    EXPECT_EQ(log, "x123");
}

TEST(CommandChannel, ACommandRunsOnceWithTheLatestSettingsEvenIfItsEffectIsDropped)
{
    TestWorkspace workspace;
    CommandLog log;
    std::ignore = WorkspaceEffects::command(C::SavePreset{"First"}, workspace.shared());
    // The count changes after the effect was made, and the preset still has to get 77.
    workspace.edit([](auto& snapshot) { snapshot.tickshutter.count = 77; });
    workspace.send(C::ClearError{});

    EXPECT_EQ(log.take(), (Commands{C::SavePreset{"First"}, C::ClearError{}}));
    EXPECT_EQ(workspace->presets.last().count, 77);
}

TEST(CommandChannel, AChosenFolderSurvivesACommandThatWaitedBehindItsPanel)
{
    FakeDesktop::install().chosenPaths = {"/exports"};
    TestWorkspace workspace;
    std::ignore = WorkspaceEffects::command(C::ChooseExportFolder{}, workspace.shared());
    // These preferences may still hold the folder from before the choice, and must not write it
    // over the chosen one.
    workspace.send(C::SavePreferences{});

    EXPECT_EQ(workspace->preferences.exportPath, "/exports");
    workspace.reopen();
    EXPECT_EQ(workspace->preferences.exportPath, "/exports");
}

TEST(CommandChannel, MergesOnlyWhatAnAnswerMayChange)
{
    WorkspaceSnapshot held{.commandSequence = 2, .runtimeVersion = 5, .error = "Old"};
    WorkspaceSnapshot answer = held;
    answer.sessions = {CaptureSession{}};
    answer.canUndo = true;
    answer.error.reset();
    const QUuid session = QUuid::createUuid();
    answer.run = {.running = true,
                  .paused = true,
                  .status = "New",
                  .stopReasons = {{session, "The disk is full."}},
                  .stopConfirmation = true,
                  .sourceRecovery = true,
                  .finishedActionDocument = session,
                  .isActionRun = true,
                  .websiteStates = {{"a", {}}},
                  .websiteRunning = true};
    answer.tickshutter.count = 99;
    answer.preferences = {.maxSessions = 7, .exportPath = "/exports"};
    const auto merged = [&](quint64 sequence, quint64 version, C command) {
        answer.commandSequence = sequence;
        answer.runtimeVersion = version;
        const Shared shared(held);
        WorkspaceEffects::receive({0, answer, command}, shared);
        return *shared;
    };

    // Sequence 1 is older than the held 2, so nothing is taken over, although version 6 is newer
    // than 5.
    EXPECT_EQ(merged(1, 6, C::Stop{}), held);

    WorkspaceSnapshot expected = held;
    expected.canUndo = true;
    // Version 4 is older than the held 5, so canUndo gets through but the sessions, the run and
    // the error stay.
    EXPECT_EQ(merged(2, 4, C::Stop{}), expected);

    expected.runtimeVersion = 6;
    expected.sessions = answer.sessions;
    expected.error.reset();
    // Only the answer to a command of the run says what the status is now.
    expected.run = answer.run;
    expected.run.status = held.run.status;
    EXPECT_EQ(merged(2, 6, C::Undo{}), expected);
    EXPECT_EQ(merged(2, 6, C::Stop{}).run, answer.run);
    // The export path is taken from the answer to this command, but not the maxSessions of 7 that
    // comes with it.
    expected.preferences.exportPath = "/exports";
    EXPECT_EQ(merged(2, 6, C::ChooseExportFolder{}), expected);
}

TEST(CommandChannel, KeepsTheUsersExportSelectionUntilAnotherSessionIsSelected)
{
    TestWorkspace workspace;
    const CaptureSession other = workspace.addSession("Other", "XY");
    workspace.addDocument("Guide", "ABC");
    workspace.edit([&](auto& snapshot) { snapshot.exportSelection.remove(workspace.page('A').id); });

    workspace.send(C::DeleteFrame{workspace.page('B').id});
    workspace.send(C::AddHistoryFrames{{other.frames[0].id}});
    // "B" is deleted, the added "X" is selected at once, and "A" stays off as the user left it.
    EXPECT_EQ(workspace->exportSelection, (QSet{workspace.page('C').id, workspace.page('X').id}));

    workspace.send(C::SelectSession{other.id});
    EXPECT_EQ(workspace->exportSelection, other.frameIDs());
    EXPECT_EQ(workspace->selectedFrame, other.frames[0].id);
}
