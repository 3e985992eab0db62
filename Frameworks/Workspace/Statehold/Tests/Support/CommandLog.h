#pragma once

#include <Statehold/WorkspaceClient.h>

namespace lumagrid {

/// Notes every command that reaches the workspace client, for tests of features.
class CommandLog {
public:
    CommandLog()
    {
        auto& execute = dependency<WorkspaceClient>().execute;
        execute = [commands = m_commands, answer = execute](WorkspaceCommand command, WorkspaceSnapshot sent) {
            commands->push_back(command);
            return answer(std::move(command), std::move(sent));
        };
    }

    /// The commands since the last call.
    std::vector<WorkspaceCommand> take() { return std::exchange(*m_commands, {}); }

private:
    std::shared_ptr<std::vector<WorkspaceCommand>> m_commands = std::make_shared<std::vector<WorkspaceCommand>>();
};

using Commands = std::vector<WorkspaceCommand>;

} // namespace lumagrid
