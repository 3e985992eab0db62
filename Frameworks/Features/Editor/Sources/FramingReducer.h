#pragma once

#include "EditorFeature.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

/// The part of the editor's reducer that chooses the region which a page shows.
struct FramingReducer : WorkspaceReducer<EditorFeature> {
    using WorkspaceReducer::reduce;

    static Effect<Action> send(Action action) { return Effect<Action>::send(std::move(action)); }

    Effect<Action> reduce(State& state, const BeginFraming&) const;
    Effect<Action> reduce(State& state, const FocusFraming&) const;
    Effect<Action> reduce(State& state, const SetFramingMode& action) const;
    Effect<Action> reduce(State& state, const SetFramingLevel& action) const;
    Effect<Action> reduce(State& state, const SetFramingRegion& action) const;
    Effect<Action> reduce(State& state, const ApplyFraming&) const;
    Effect<Action> reduce(State& state, const CancelFraming&) const;

    // These change the page at once, without opening the framing editor.
    Effect<Action> reduce(State& state, const SetFraming& action) const;
    Effect<Action> reduce(State& state, const StepFramingLevel& action) const;
    Effect<Action> reduce(State& state, const ShowFullImage&) const;
    Effect<Action> reduce(State& state, const ResetToAction&) const;
};

} // namespace lumagrid
