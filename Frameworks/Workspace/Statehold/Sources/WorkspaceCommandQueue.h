#pragma once

#include <Contracts/WorkspaceResponse.h>
#include <Flow/Promise.h>

#include <map>

namespace lumagrid {

/// Runs the commands of each workspace one at a time, in the order of their numbers.
class WorkspaceCommandQueue {
public:
    using Operation = std::function<Task<WorkspaceResponse>()>;

    static auto liveValue() { return std::make_shared<WorkspaceCommandQueue>(); }
    static WorkspaceCommandQueue& shared();

    /// The operation runs in a later turn, once every lower number has, whether or not anyone awaits its answer.
    Promise<WorkspaceResponse> submit(const QUuid& workspaceID, quint64 sequence, Operation operation);
    /// Whether everything submitted has run.
    bool isIdle() const { return m_tasks.isIdle(); }
    /// Everything submitted still runs, but is cancelled where it would wait, as for an import or a file panel.
    void hurry() { m_tasks.cancelAll(); }

private:
    struct Pending {
        Operation operation;
        Promise<WorkspaceResponse> answer;
    };
    struct Lane {
        quint64 next = 1;
        std::map<quint64, Pending> pending;
        TaskHandle draining;
    };

    static Task<> drain(Lane* lane);

    std::map<QUuid, Lane> m_lanes;
    TaskScope m_tasks;
};

} // namespace lumagrid
