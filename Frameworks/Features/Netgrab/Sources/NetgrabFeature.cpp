/*
 * Joins the address list to the options panel and turns the user's requests into workspace
 * commands. Actions for the list and for the two options states are passed to their own reducers,
 * and the resulting effects are wrapped again as actions of this feature. When the list reports a
 * selection, cancel or retry, `answer` translates it into an options action or a command. Edits
 * that need saving change the shared workspace first and then ask for the save.
 */
#include "NetgrabFeature.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

// The overloads here would hide the inherited ones without the using line, and Binding and
// WorkspaceResponse have no overload of their own here.
struct Reducer : WorkspaceReducer<NetgrabFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const Urls& urls) const
    {
        const Effect<Action> effect = LinkrollFeature::reduce(state.urls, urls.action).as<Urls>();
        // Rows may have come or gone above the selected one.
        if (state.urls.selection)
            state.options.number = state.urls.number(state.urls.selection);
        // The list's own effect is kept and the answer joined to it; actions other than the three
        // delegate ones add an empty effect.
        return effect.with(answer(state, urls.action));
    }

    static Effect<Action> answer(State& state, const LinkrollFeature::Action& action)
    {
        using Delegate = LinkrollFeature::Delegate;
        if (const auto* selected = action.as<Delegate::Selected>()) {
            state.options.number = state.urls.number(selected->url);
            return Effect<Action>::send(Options{NetprefsFeature::SelectURL{selected->url}});
        }
        if (const auto* cancel = action.as<Delegate::Cancel>())
            return command(state, WorkspaceCommand::CancelWebsite{absoluteText(cancel->url)});
        if (const auto* retry = action.as<Delegate::Retry>())
            return command(state, WorkspaceCommand::RetryWebsites{{absoluteText(retry->url)}});
        return {};
    }

    Effect<Action> reduce(State& state, const Defaults& defaults) const
    {
        return NetprefsFeature::reduce(state.defaults, defaults.action).as<Defaults>();
    }

    Effect<Action> reduce(State& state, const Options& options) const
    {
        return NetprefsFeature::reduce(state.options, options.action).as<Options>();
    }

    Effect<Action> reduce(State& state, const SetConcurrency& action) const
    {
        // Clamping before comparing means that a request beyond the limit saves nothing when the
        // limit is already stored. The stored value is compared as it is, so one out of range
        // still gets replaced.
        if (state.running() || SavedWebsiteRun::clampedConcurrency(action.value) == state.websiteRun().concurrency)
            return {};
        state.setConcurrency(action.value);
        return command(state, WorkspaceCommand::SaveWebsiteRun{});
    }

    Effect<Action> reduce(State& state, const StartCapture&) const
    {
        if (state.running() || !state.urls.canStart())
            return {};
        // The selection is held in both states, so both are cleared together.
        state.urls.selection.reset();
        state.options.url.reset();
        QStringList addresses;
        for (const QUrl& url : state.websiteRun().urls)
            addresses.append(absoluteText(url));
        return command(state, WorkspaceCommand::CaptureWebsites{addresses});
    }

    Effect<Action> reduce(State& state, const StopCapture&) const
    {
        return command(state, WorkspaceCommand::StopWebsites{});
    }

    Effect<Action> reduce(State& state, const RetryFailed&) const
    {
        // An address can be both a saved failure and retryable in the live states: "b" with "a",
        // "b" becomes "a", "b" once repeats are removed and the list is sorted.
        QStringList addresses = state.websiteRun().failures.keys();
        for (const auto& [address, runState] : state.websiteStates().asKeyValueRange())
            if (runState.canRetry())
                addresses.append(address);
        addresses.removeDuplicates();
        addresses.sort();
        return addresses.isEmpty() ? Effect<Action>() : command(state, WorkspaceCommand::RetryWebsites{addresses});
    }

    Effect<Action> reduce(State& state, const CloseOptions&) const
    {
        // Clears the list's side at once; the options side follows when the SelectURL without an
        // address is handled.
        state.urls.selection.reset();
        return Effect<Action>::send(Options{NetprefsFeature::SelectURL{}});
    }
};

} // namespace

void NetgrabFeature::State::setConcurrency(qint64 value)
{
    sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) {
        snapshot.websiteRun.concurrency = SavedWebsiteRun::clampedConcurrency(value);
    });
}

bool NetgrabFeature::State::hasRetryableRow() const
{
    return std::ranges::any_of(urls.rows, [this](const URLRow& row) {
        const auto runState = urls.runState(row.url());
        return runState && runState->canRetry();
    });
}

Effect<NetgrabFeature::Action> NetgrabFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
