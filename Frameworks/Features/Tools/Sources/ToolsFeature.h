#pragma once

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>

namespace lumagrid {

enum class WorkspaceTool { importPages, openCaptureFolder, openExportFolder };

/// Runs the workspace's commands that belong to no other section.
struct ToolsFeature {
    struct State : WorkspaceFeatureState {
        /// The tool that is at work.
        std::optional<WorkspaceTool> selected;
        /// How many pages the last import brought.
        qsizetype importedCount = 0;
        /// The sessions when that import began.
        QList<CaptureSession> beforeImport;
    };

    struct Use {
        WorkspaceTool tool;
    };
    using Action = OneOf<Binding<State>, WorkspaceResponse, Use>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
