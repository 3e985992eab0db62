/*
 * Asks the desktop which permissions are missing and holds a capture back while a required one is.
 * A check refreshes the answer first and, unless it is quiet, compares it with what is required.
 * For that, the requirements must be in the state before the check is sent.
 */
#include "PermissionsFeature.h"

#include <Desktop/Desktop.h>

namespace lumagrid {

namespace {

struct Reducer : PermissionsFeature {
    Effect<Action> reduce(State& state, const Check& check) const
    {
        state.missing = missingPermissions();
        if (check.quiet)
            return {};
        // If only accessibility is missing but required, the dialog opens and nothing is sent.
        // With nothing required, the check completes.
        state.isPresented = !state.allows(state.required);
        return state.isPresented ? Effect<Action>() : Effect<Action>::send(Completed{});
    }

    Effect<Action> reduce(State&, const Completed&) const { return {}; }

    Effect<Action> reduce(State& state, const Dismiss&) const
    {
        state.isPresented = false;
        return {};
    }

    Effect<Action> reduce(State& state, const DismissBanner&) const
    {
        state.bannerDismissed = true;
        return {};
    }

    // Closes the dialog as the user leaves it; sent from the banner with no dialog open, it
    // changes nothing.
    Effect<Action> reduce(State& state, const OpenSettings&) const { return reduce(state, Dismiss{}); }
};

} // namespace

MissingPermissions missingPermissions()
{
    MissingPermissions missing;
    if (const auto reason = dependency<Desktop>().whyMissing(Permission::screenRecording))
        missing[Permission::screenRecording] = *reason;
    if (const auto reason = dependency<Desktop>().whyMissing(Permission::accessibility))
        missing[Permission::accessibility] = *reason;
    return missing;
}

bool PermissionsFeature::State::allows(const std::set<Permission>& permissions) const
{
    // The optional is tested first because the lambda reads through it.
    return missing && std::ranges::none_of(permissions, [&](Permission one) { return missing->contains(one); });
}

Effect<PermissionsFeature::Action> PermissionsFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
