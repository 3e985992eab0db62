/*
 * Turns the use of a tool into one workspace command and, when the response comes, counts the
 * pages that an import added. The selected tool spans the two steps and marks the feature as busy.
 */
#include "ToolsFeature.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

struct Reducer : WorkspaceReducer<ToolsFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const Use& action) const
    {
        // A second use is dropped, not queued, while a tool is at work.
        if (state.selected)
            return {};
        state.selected = action.tool;
        if (action.tool == WorkspaceTool::openCaptureFolder)
            return command(state, WorkspaceCommand::OpenCaptureFolder{});
        if (action.tool == WorkspaceTool::openExportFolder)
            return command(state, WorkspaceCommand::OpenDownloadFolder{});
        state.importedCount = 0;
        state.beforeImport = state.sessions();
        return command(state, WorkspaceCommand::ImportPages{});
    }

    Effect<Action> reduce(State& state, const WorkspaceResponse& response) const
    {
        // The selection is cleared on every response, but only an import compares the sessions
        // from before with the new ones.
        if (std::exchange(state.selected, std::nullopt) == WorkspaceTool::importPages)
            state.importedCount = addedFrames(std::exchange(state.beforeImport, {}), response.snapshot.sessions).size();
        return WorkspaceReducer::reduce(state, response);
    }
};

} // namespace

Effect<ToolsFeature::Action> ToolsFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
