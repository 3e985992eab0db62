#pragma once

#include "WorkspaceCommand.h"
#include "WorkspaceSnapshot.h"

namespace lumagrid {

/// The workspace after a command.
struct WorkspaceResponse {
    /// The revision that the command was sent with.
    quint64 revision = 0;
    WorkspaceSnapshot snapshot;
    std::optional<WorkspaceCommand> command;

    bool operator==(const WorkspaceResponse&) const = default;
};

} // namespace lumagrid
