/*
 * Executes commands against the session store and tells observers of changes that come from
 * elsewhere. execute() applies the sent settings, dispatches the command and answers with a fresh
 * snapshot. Changes outside the command's task go through schedulePublishing() to publish(). Both
 * paths raise the same version counter, by which WorkspaceEffects::receive() recognises an answer
 * that is older than what it holds.
 */
#include "WorkspaceRuntime.h"

#include <Flow/Dependencies.h>

namespace lumagrid {

WorkspaceRuntime::WorkspaceRuntime(std::unique_ptr<SessionStore> repository)
    : m_repository(repository ? std::move(repository) : std::make_unique<SessionStore>())
{
    m_repository->objectWillChange = [this] { schedulePublishing(); };
}

WorkspaceRuntime& WorkspaceRuntime::shared()
{
    return dependency<WorkspaceRuntime>();
}

WorkspaceSnapshot WorkspaceRuntime::snapshot() const
{
    const SessionStore& store = repository();
    const CaptureSession* active = *store.running ? store.active() : nullptr;
    return {
        .root = store.root,
        .commandSequence = m_executedCommandSequence,
        .runtimeVersion = m_version,
        .runtimeExportRevision = *store.automaticExportRevision,
        .source = sourceSnapshot(),
        .sessions = *store.sessions,
        .selectedSession = *store.selectedSession,
        .selectedFrame = *store.selectedFrame,
        .exportSelection = *store.exportSelection,
        .preferences = *store.preferences,
        .websiteRun = *store.websiteRun,
        .clicktrail = *store.actionSettings,
        .tickshutter = *store.tickshutter,
        .presets = *store.presets,
        .run = {.running = *store.running,
                .paused = *store.paused,
                .status = *store.status,
                .stopReasons = *store.stopReasons,
                .stopConfirmation = *store.stopConfirmation,
                .sourceRecovery = *store.sourceRecovery,
                .finishedActionDocument = *store.finishedActionDocument,
                .isActionRun = store.isActionRun(),
                .websiteStates = *store.websiteStates,
                .websiteRunning = *store.websiteActive},
        .error = *store.error,
        .lastExportURL = *store.lastExportURL,
        .compactCaptureMode = *store.compactCaptureMode,
        .canUndo = store.canUndo(),
        .canRedo = store.canRedo(),
        .activeSession = active ? std::optional(active->id) : std::nullopt,
    };
}

Task<WorkspaceResponse> WorkspaceRuntime::execute(WorkspaceCommand command, WorkspaceSnapshot sent)
{
    // Lets schedulePublishing() tell this command's own changes from those of other tasks, which
    // may run while the command waits and are still published.
    m_applyingCommand = TaskHandle::current();
    apply(sent);
    try {
        if (auto work = dispatch(command, sent))
            co_await *work;
    } catch (const std::exception& failure) {
        // The failure becomes part of the store, so the snapshot below carries it along with
        // whatever the command changed before it failed.
        repository().error = failure.what();
    }
    m_applyingCommand = {};

    ++m_version;
    // Recorded before snapshot() copies it; with the previous number, receive() would drop the
    // answer.
    m_executedCommandSequence = sent.commandSequence;
    WorkspaceSnapshot answer = snapshot();
    answer.revision = sent.revision;
    answer.workspaceID = sent.workspaceID;
    // The store's snapshot doesn't fill this in, so the sender's value goes back unchanged.
    answer.exportInProgress = sent.exportInProgress;
    if (!answer.lastExportURL)
        answer.lastExportURL = sent.lastExportURL;
    co_return WorkspaceResponse{sent.revision, std::move(answer), std::move(command)};
}

void WorkspaceRuntime::apply(const WorkspaceSnapshot& sent)
{
    SessionStore& store = repository();
    store.preferences = sent.preferences;
    SavedWebsiteRun websiteRun = sent.websiteRun;
    // Failures are the store's to record. The sent list may be older and would wipe out those
    // added since.
    websiteRun.failures = store.websiteRun->failures;
    store.websiteRun = websiteRun;
    store.actionSettings = sent.clicktrail;
    store.tickshutter = sent.tickshutter;
    store.compactCaptureMode = sent.compactCaptureMode;
    applySource(sent.source);
}

Stream<RuntimeUpdate> WorkspaceRuntime::updates()
{
    Stream<RuntimeUpdate> stream;
    m_observers.push_back(stream.sender());
    return stream;
}

void WorkspaceRuntime::schedulePublishing()
{
    // The command's task is checked first, so its changes leave the flag alone. Of three other
    // changes in one turn, the first starts a task and the next two return here.
    if (m_applyingCommand.isCurrent() || std::exchange(m_publishScheduled, true))
        return;
    m_tasks.start([this]() -> Task<> {
        // Cleared before publishing, so that a later change can schedule an update of its own.
        m_publishScheduled = false;
        co_return publish();
    });
}

void WorkspaceRuntime::publish()
{
    RuntimeUpdate update(++m_version, snapshot());
    const CaptureSession* active = repository().active();
    update.activeSession = active ? std::optional(active->id) : std::nullopt;
    update.latestFrame = active && !active->frames.isEmpty() ? std::optional(active->frames.last().id) : std::nullopt;
    update.frameIDs = active ? active->frameIDs() : QSet<QUuid>();
    // Streams that nobody reads any more are dropped here, so they remain in the list until the
    // next update.
    std::erase_if(m_observers, [](const auto& observer) { return !observer.hasReader(); });
    for (const auto& observer : m_observers)
        observer.send(update);
}

} // namespace lumagrid
