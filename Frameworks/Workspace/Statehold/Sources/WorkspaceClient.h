#pragma once

#include <Contracts/RuntimeUpdate.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Dependencies.h>
#include <Flow/Stream.h>
#include <Lensbase/CustomAreaSelection.h>

namespace lumagrid {

/// The operations through which features reach the workspace.
struct WorkspaceClient {
    struct Permissions {
        bool screenRecording = false;
        bool accessibility = false;
    };

    std::function<WorkspaceSnapshot()> load;
    /// Answers once the command is done; one that imports files or asks for a folder waits for that.
    std::function<Task<WorkspaceResponse>(WorkspaceCommand, WorkspaceSnapshot)> execute;
    /// A new subscription to every later update.
    std::function<Stream<RuntimeUpdate>()> updates;
    std::function<Task<CaptureSourceState>(CaptureSourceState)> refreshSources;
    /// The pickers answer nothing when the user cancels.
    std::function<Task<std::optional<QRectF>>(quint32 displayID)> chooseArea;
    /// Where the system's dialog shows the windows: the one chosen there.
    std::function<Task<std::optional<quint32>>()> chooseWindow;
    std::function<Task<std::optional<CustomAreaSelection>>(std::optional<quint32> displayID,
                                                           std::optional<QRectF> saved)>
        pickArea;
    std::function<Permissions()> permissions;
    std::function<Task<std::optional<QRectF>>(quint32 displayID, QRectF initial)> chooseConfirmedArea;

    static WorkspaceClient liveValue();
    static WorkspaceClient testValue();
};

} // namespace lumagrid
