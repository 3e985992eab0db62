/*
 * Keeps one lane per workspace: submit() files a command under its number, and drain() runs the
 * lane until the next number is missing. If 2 arrives before 1, it stays pending until submitting
 * 1 starts the drain again, which then runs both.
 */
#include "WorkspaceCommandQueue.h"

#include <Flow/Dependencies.h>

namespace lumagrid {

WorkspaceCommandQueue& WorkspaceCommandQueue::shared()
{
    return dependency<WorkspaceCommandQueue>();
}

Promise<WorkspaceResponse> WorkspaceCommandQueue::submit(const QUuid& workspaceID, quint64 sequence,
                                                         Operation operation)
{
    Lane& lane = m_lanes[workspaceID];
    Promise<WorkspaceResponse> answer;
    if (sequence < lane.next || !lane.pending.emplace(sequence, Pending{std::move(operation), answer}).second)
        answer.reject(std::make_exception_ptr(std::logic_error("A command's number was used twice.")));
    else if (!lane.draining.isRunning())
        lane.draining = m_tasks.start(drain(&lane));
    return answer;
}

Task<> WorkspaceCommandQueue::drain(Lane* lane)
{
    while (auto entry = lane->pending.extract(lane->next)) {
        // Raised before the wait, so that reusing the number of a running command is refused.
        ++lane->next;
        const Pending& command = entry.mapped();
        try {
            command.answer.resolve(co_await command.operation());
        } catch (...) {
            command.answer.reject(std::current_exception());
        }
    }
}

} // namespace lumagrid
