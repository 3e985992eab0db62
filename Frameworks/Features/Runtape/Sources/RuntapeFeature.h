/*
 * Declares the state and the actions of a running capture's controls; the state adds no field to
 * the shared workspace state, so all that these controls depend on comes from there.
 */
#pragma once

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>

namespace lumagrid {

/// Pauses, resumes and ends the run that is going.
struct RuntapeFeature {
    struct State : WorkspaceFeatureState {};

    struct CaptureNow {};
    struct Pause {};
    struct RequestStop {};
    struct CancelStop {};
    struct Finish {};
    struct RecoverSource {};
    using Action =
        OneOf<Binding<State>, WorkspaceResponse, CaptureNow, Pause, RequestStop, CancelStop, Finish, RecoverSource>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
