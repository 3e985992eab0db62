#pragma once

#include "SessionStore.h"

#include <Contracts/RuntimeUpdate.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Stream.h>

namespace lumagrid {

/// Stands between the features and the session store: executes their commands and publishes what changes by itself.
class WorkspaceRuntime {
public:
    /// By default over a new store on the user's data folder.
    explicit WorkspaceRuntime(std::unique_ptr<SessionStore> repository = nullptr);

    static auto liveValue() { return std::make_shared<WorkspaceRuntime>(); }
    static WorkspaceRuntime& shared();

    SessionStore& repository() const { return *m_repository; }
    WorkspaceSnapshot snapshot() const;
    /// Never fails: a failure is the answer's `error`. One command at a time, which the command queue sees to.
    Task<WorkspaceResponse> execute(WorkspaceCommand command, WorkspaceSnapshot sent);
    /// One update for each turn of the event loop in which anything but a command changed the store.
    Stream<RuntimeUpdate> updates();
    Task<CaptureSourceState> refreshSources(CaptureSourceState state);

private:
    void apply(const WorkspaceSnapshot& sent);
    void applySource(const CaptureSourceState& state);
    CaptureSourceState sourceSnapshot() const;
    /// Does the command's work, or answers the task that will.
    std::optional<Task<>> dispatch(const WorkspaceCommand& command, const WorkspaceSnapshot& sent);
    void schedulePublishing();
    void publish();

    quint64 m_version = 0;
    quint64 m_executedCommandSequence = 0;
    std::vector<Stream<RuntimeUpdate>::Sender> m_observers;
    bool m_publishScheduled = false;
    /// The task in which a command is being executed. Its changes travel in its answer.
    TaskHandle m_applyingCommand;
    TaskScope m_tasks;
    /// The last member, as the tasks that end with it may still announce changes.
    std::unique_ptr<SessionStore> m_repository;
};

} // namespace lumagrid
