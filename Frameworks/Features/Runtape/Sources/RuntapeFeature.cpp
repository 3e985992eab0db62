/*
 * Turns each control of a running capture into one workspace command, writing no state field of
 * its own.
 */
#include "RuntapeFeature.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

// Bindings and workspace responses are handled by the base, whose overloads the ones declared here
// would hide without the using line.
struct Reducer : WorkspaceReducer<RuntapeFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const CaptureNow&) const
    {
        return command(state, WorkspaceCommand::CaptureNow{});
    }
    // Resume comes through here too, as it has no action of its own.
    Effect<Action> reduce(State& state, const Pause&) const { return command(state, WorkspaceCommand::Pause{}); }
    Effect<Action> reduce(State& state, const RequestStop&) const
    {
        return command(state, WorkspaceCommand::RequestStop{});
    }
    Effect<Action> reduce(State& state, const CancelStop&) const
    {
        return command(state, WorkspaceCommand::CancelStop{});
    }
    Effect<Action> reduce(State& state, const Finish&) const { return command(state, WorkspaceCommand::Stop{}); }
    Effect<Action> reduce(State& state, const RecoverSource&) const
    {
        return command(state, WorkspaceCommand::RecoverSource{});
    }
};

} // namespace

Effect<RuntapeFeature::Action> RuntapeFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
