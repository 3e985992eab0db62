#pragma once

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Effect.h>

namespace lumagrid {

/// The only way for a feature to change durable state.
namespace WorkspaceEffects {

/// Numbers the command and queues it, so it runs even if the effect is cancelled. The effect sends the answer.
Effect<WorkspaceResponse> command(WorkspaceCommand command, const Shared<WorkspaceSnapshot>& shared);

/// Merges an answer into the shared snapshot, unless a newer command is under way.
void receive(const WorkspaceResponse& response, const Shared<WorkspaceSnapshot>& shared);

} // namespace WorkspaceEffects

/// The base of a workspace feature's reducer: sending commands, and the two actions that every such feature has.
/// Bring those in with `using WorkspaceReducer::reduce;`, and override either by writing it again.
template <class Feature> struct WorkspaceReducer : Feature {
    using State = typename Feature::State;
    using Action = typename Feature::Action;

    static Effect<Action> command(const State& state, WorkspaceCommand command)
    {
        return WorkspaceEffects::command(std::move(command), state.sharedWorkspace());
    }

    Effect<Action> reduce(State& state, const Binding<State>& binding) const
    {
        binding.apply(state);
        state.raiseRevision();
        return {};
    }

    Effect<Action> reduce(State& state, const WorkspaceResponse& response) const
    {
        WorkspaceEffects::receive(response, state.sharedWorkspace());
        return {};
    }
};

} // namespace lumagrid
