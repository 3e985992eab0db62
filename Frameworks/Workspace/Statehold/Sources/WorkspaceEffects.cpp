/*
 * Carries a command from a feature to the runtime and its answer back into the shared snapshot.
 * command() numbers and queues the work, execute() runs it at its turn through the client, and
 * receive() merges the answer. The merge takes what the runtime decides, such as sessions and the
 * run, but leaves what the window may have edited meanwhile, such as the preferences apart from
 * the export folder.
 */
#include "WorkspaceEffects.h"

#include "WorkspaceClient.h"
#include "WorkspaceCommandQueue.h"

namespace lumagrid {

static void takeExportFolder(WorkspaceSnapshot& held, const WorkspaceResponse& response)
{
    using C = WorkspaceCommand;
    if (response.command && response.command->is<C::ChooseExportFolder, C::OpenDownloadFolder>())
        held.preferences.exportPath = response.snapshot.preferences.exportPath;
}

static Task<WorkspaceResponse> execute(WorkspaceCommand command, WorkspaceSnapshot sent,
                                       Shared<WorkspaceSnapshot> shared)
{
    WorkspaceResponse response = co_await dependency<WorkspaceClient>().execute(std::move(command), std::move(sent));
    // At once: a command that was sent while the panel was open comes next, and would put the old folder back.
    shared.withLock([&](WorkspaceSnapshot& held) { takeExportFolder(held, response); });
    co_return response;
}

Effect<WorkspaceResponse> WorkspaceEffects::command(WorkspaceCommand command, const Shared<WorkspaceSnapshot>& shared)
{
    const auto [revision, sequence] = shared.withLock(
        [](WorkspaceSnapshot& snapshot) { return std::pair(++snapshot.revision, ++snapshot.commandSequence); });
    const auto operation = [=, command = std::move(command)] {
        // Read at the command's turn, so that settings edited since travel with it.
        WorkspaceSnapshot snapshot = *shared;
        // Later commands may have raised both counters by now. Command 3 must still travel as 3
        // when the shared snapshot is already at 5, or its answer would pass for that of command
        // 5.
        snapshot.commandSequence = sequence;
        snapshot.revision = revision;
        return execute(command, std::move(snapshot), shared);
    };
    const auto answer = WorkspaceCommandQueue::shared().submit(shared->workspaceID, sequence, operation);
    return Effect<WorkspaceResponse>::run(
        [answer](Send<WorkspaceResponse> send) -> Task<> { send(co_await answer.wait()); });
}

static bool isRunCommand(const WorkspaceCommand& command)
{
    using C = WorkspaceCommand;
    return command.is<C::StartCapture, C::CaptureWebsites, C::CancelWebsite, C::RetryWebsites, C::StopWebsites,
                      C::Pause, C::RequestStop, C::CancelStop, C::Stop, C::CaptureNow, C::RecoverSource>();
}

static void takeRunState(WorkspaceSnapshot& held, const WorkspaceSnapshot& answer, bool fromRunCommand)
{
    // The window's own choice of source stands, except at the moment a run ends, when the source
    // that the run ended with replaces it.
    if (held.run.running && !answer.run.running) {
        held.source.source = answer.source.source;
        held.source.displayID = answer.source.displayID;
    }
    held.runtimeVersion = answer.runtimeVersion;
    held.sessions = answer.sessions;
    // The status is a run's news; what the window says stands until a command of the run answers.
    const QString status = held.run.status;
    held.run = answer.run;
    if (!fromRunCommand)
        held.run.status = status;
    held.activeSession = answer.activeSession;
    held.error = answer.error;
    held.websiteRun.failures = answer.websiteRun.failures;
    held.selectedSession = answer.selectedSession;
    held.selectedFrame = answer.selectedFrame;
}

void WorkspaceEffects::receive(const WorkspaceResponse& response, const Shared<WorkspaceSnapshot>& shared)
{
    shared.withLock([&](WorkspaceSnapshot& held) {
        const WorkspaceSnapshot& answer = response.snapshot;
        // With commands 4 and 5 sent, the answer to 4 is dropped whole. The answer to 5 is a
        // snapshot of the store after both, so nothing is lost.
        if (answer.commandSequence != held.commandSequence)
            return;
        // Both are read before takeRunState(), which overwrites the sessions and the selected
        // session.
        const QList<CaptureSession> earlier = held.sessions;
        const bool sameSession = held.selectedSession == answer.selectedSession;
        // An answer of version 7 that meets a held version 8 must not bring back older sessions or
        // run state. Undo, redo and presets are still taken from it.
        const bool stale = answer.runtimeVersion < held.runtimeVersion;
        if (!stale)
            takeRunState(held, answer, response.command && isRunCommand(*response.command));
        held.canUndo = answer.canUndo;
        held.canRedo = answer.canRedo;
        held.presets = answer.presets;

        // Within one session the held selection wins, and the answer adds just its selected frames
        // that are new. With A held, B deselected and C new, an answer selecting A, B and C gives
        // A and C.
        if (stale || sameSession)
            held.exportSelection += addedFrames(earlier, held.sessions) & answer.exportSelection;
        else
            held.exportSelection = answer.exportSelection;
        held.exportSelection = framesAmong(held.exportSelection, held.sessions);

        takeExportFolder(held, response);
    });
}

} // namespace lumagrid
