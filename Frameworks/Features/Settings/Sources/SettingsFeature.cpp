/*
 * Turns the actions of the settings into changed state and workspace commands. Preferences are
 * replaced in the state first and then followed by one command. The language goes to its own
 * client instead, and what the desktop says is copied into the state at the start, on the
 * permissions pane and after forgetting. A history limit that would delete sessions is held aside
 * until the user answers.
 */
#include "SettingsFeature.h"

#include <Desktop/Desktop.h>
#include <Flow/Dependencies.h>
#include <Lensbase/BlockLists.h>
#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

/// What the desktop says of its permissions and its screen sharing now.
void readDesktop(SettingsFeature::State& state)
{
    const Desktop& desktop = dependency<Desktop>();
    state.missing = missingPermissions();
    state.remembersSharing = desktop.remembersSharing();
    state.sharingNote = desktop.sharingNote();
    state.permissionsAdvice = desktop.permissionsAdvice();
}

struct Reducer : WorkspaceReducer<SettingsFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const Start&) const
    {
        state.language = dependency<LanguageClient>().load();
        readDesktop(state);
        return {};
    }

    Effect<Action> reduce(State& state, const Binding<State>& binding) const
    {
        // The base has to apply the binding first, so that the checks below see the pane just
        // chosen.
        auto effect = WorkspaceReducer::reduce(state, binding);
        // A run may have stored an answer since the last look.
        if (state.pane == SettingsPane::permissions)
            readDesktop(state);
        if (state.pane == SettingsPane::websites && !state.blockLists) {
            // Read once in a run of the program, and the pages of a website run may be reading them already.
            effect = effect.with(Effect<Action>::run([](Send<Action> send) -> Task<> {
                // The task does not touch the state; the text comes back as an action.
                send(BlockListsRead{co_await dependency<BlockLists>().description()});
            }));
        }
        return effect;
    }

    Effect<Action> reduce(State& state, const BlockListsRead& read) const
    {
        state.blockLists = read.description;
        return {};
    }

    Effect<Action> reduce(State& state, const ForgetSharing&) const
    {
        dependency<Desktop>().forgetSharing();
        // Without a new look the button for forgetting would stay enabled.
        readDesktop(state);
        return {};
    }

    Effect<Action> reduce(State&, const Close&) const { return {}; }

    Effect<Action> reduce(State& state, const SetHistoryLimit& action) const
    {
        // Set even when no session would go, as the confirmation takes the limit from here. With
        // two captures and a document, a limit of 2 is confirmed at once and a limit of 1 waits.
        state.unconfirmedLimit = action.limit;
        return state.sessionsBeyond(action.limit).isEmpty() ? reduce(state, ConfirmHistoryLimit{true})
                                                            : Effect<Action>();
    }

    Effect<Action> reduce(State& state, const ConfirmHistoryLimit& answer) const
    {
        // Either answer clears the question, which closes the alert. An answer with no limit
        // waiting does nothing.
        const auto limit = std::exchange(state.unconfirmedLimit, std::nullopt);
        if (!limit || !answer.confirmed)
            return {};
        WorkspacePreferences preferences = state.preferences();
        preferences.maxSessions = *limit;
        state.setPreferences(preferences);
        return command(state, WorkspaceCommand::EnforceHistoryLimit{});
    }

    Effect<Action> reduce(State& state, const SetPreferences& action) const
    {
        state.setPreferences(action.preferences);
        return command(state, WorkspaceCommand::SavePreferences{});
    }

    Effect<Action> reduce(State& state, const ChooseExportFolder&) const
    {
        return command(state, WorkspaceCommand::ChooseExportFolder{});
    }

    Effect<Action> reduce(State& state, const SetLanguage& action) const
    {
        try {
            // Saving comes first: if it throws, the state keeps the old language and gets the
            // error.
            dependency<LanguageClient>().save(action.language);
            state.language = action.language;
        } catch (const std::exception& error) {
            state.setError(error.what());
        }
        return {};
    }
};

} // namespace

qint64 SettingsFeature::State::captureSessionCount() const
{
    return std::ranges::count_if(sessions(), [](const CaptureSession& session) { return session.isDocument != true; });
}

QList<CaptureSession> SettingsFeature::State::sessionsBeyond(qint64 limit) const
{
    // The active session is passed as one to spare, so it stays even when it is older than a
    // session that goes.
    return sessionsBeyondLimit(sessions(), limit, {workspace().activeSession});
}

Effect<SettingsFeature::Action> SettingsFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
