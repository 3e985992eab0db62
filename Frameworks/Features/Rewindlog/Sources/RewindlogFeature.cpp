/*
 * Turns the actions of the history into state changes, workspace commands and messages to the
 * parent. Ticks, preview paths and the pending deletion change state alone, while work on the
 * sessions themselves goes out through `command`. Where the parent must act afterwards, a
 * `Delegate` is chained with `then`, so it follows the answer to the command and not its sending.
 * An action that must not go ahead returns an empty effect, which also keeps the delegate from
 * being sent.
 */
#include "RewindlogFeature.h"

#include "HistorySession.h"

#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceEffects.h>
#include <Storage/IdentifierList.h>

namespace lumagrid {

namespace {

/// The session with that identifier, unless it is being recorded.
const CaptureSession* changeableSession(const RewindlogFeature::State& state, const QUuid& id)
{
    // The recording check comes first, so null means either a session being recorded or an unknown
    // identifier. Callers treat both as nothing to do.
    return HistorySession::canChangeDocument(id, state.workspace()) ? findById(state.sessions(), id) : nullptr;
}

// Holds one overload for each action type handled here. The using declaration keeps the base's
// overloads visible, which the ones below would otherwise hide.
struct Reducer : WorkspaceReducer<RewindlogFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const Export& child) const
    {
        return ExportFeature::reduce(state.export_, child.action).as<Export>();
    }

    Effect<Action> reduce(State& state, const Preview& child) const
    {
        return GlancerFeature::reduce(state.preview, child.action).as<Preview>();
    }

    // These are messages for the parent, so they pass through here without effect.
    Effect<Action> reduce(State&, const Delegate&) const { return {}; }

    Effect<Action> reduce(State& state, const OpenSession& action) const
    {
        // Does not ask whether the session is being recorded. `CreateSessionDocument` asks that
        // and then forwards here.
        return command(state, WorkspaceCommand::MakeDocumentFromSession{action.id}).then(Delegate::openDocument);
    }

    Effect<Action> reduce(State& state, const DeleteSession& action) const
    {
        // Only marks the session, and `ConfirmDeletion` sends the command. An unknown identifier
        // leaves an earlier question as it was.
        if (findById(state.sessions(), action.id))
            state.unconfirmedDeletion = action.id;
        return {};
    }

    Effect<Action> reduce(State& state, const ConfirmDeletion& answer) const
    {
        // Taking the identifier out ends the question whatever the answer, so a second answer
        // finds nothing to delete.
        const auto id = std::exchange(state.unconfirmedDeletion, std::nullopt);
        if (!id || !answer.confirmed)
            return {};
        return command(state, WorkspaceCommand::DeleteSession{*id});
    }

    Effect<Action> reduce(State& state, const SelectAll& action) const
    {
        // Replaces the whole selection: all frames of the current session, or none when switched
        // off or without a session.
        state.setExportSelection(action.on && state.current() ? state.current()->frameIDs() : QSet<QUuid>());
        return {};
    }

    Effect<Action> reduce(State& state, const SelectFrame& action) const
    {
        // Set union and difference make a repeated tick or untick harmless.
        const QSet<QUuid> frame{action.id};
        state.setExportSelection(action.on ? state.exportSelection() + frame : state.exportSelection() - frame);
        return {};
    }

    Effect<Action> reduce(State& state, const ShowPreview& action) const
    {
        // Paths keep the order of the frames, because `action.index` counts in that order. Without
        // a current session the list is empty.
        QStringList paths;
        if (const CaptureSession* session = state.current())
            for (const CaptureFrame& frame : session->frames)
                paths.append(frame.pathIn(state.root()));
        return Effect<Action>::send(Preview{GlancerFeature::Open{paths, action.index}});
    }

    Effect<Action> reduce(State& state, const ToggleImport& action) const
    {
        setChosen(state.importedSelection, action.id, action.on);
        return {};
    }

    Effect<Action> reduce(State& state, const SelectSession& action) const
    {
        // Choosing the selected session again would cost a command that changes nothing.
        if (state.selectedSession() == action.id)
            return {};
        return command(state, WorkspaceCommand::SelectSession{action.id});
    }

    Effect<Action> reduce(State& state, const Reloaded& action) const
    {
        state.setSessions(action.sessions);
        return {};
    }

    Effect<Action> reduce(State& state, const CreateSessionDocument& action) const
    {
        if (!HistorySession::canChangeDocument(action.id, state.workspace()))
            return {};
        return reduce(state, OpenSession{action.id});
    }

    Effect<Action> reduce(State& state, const OpenSessionDocument& action) const
    {
        const CaptureSession* session = changeableSession(state, action.id);
        // A session without a primary document gives nullopt, as does one that may not be changed,
        // and then neither the command nor the delegate is sent.
        const auto document = session ? HistorySession::primaryDocument(*session, state.sessions()) : std::nullopt;
        if (!document)
            return {};
        return command(state, WorkspaceCommand::SelectSession{*document}).then(Delegate::openDocument);
    }

    Effect<Action> reduce(State& state, const AddToDocument& action) const
    {
        const CaptureSession* session = changeableSession(state, action.session);
        const CaptureSession* document = findById(state.sessions(), action.document);
        // The target has to be a document itself; an ordinary capture is refused even if its
        // identifier is known.
        if (!session || !document || document->isDocument != true)
            return {};
        // `AddHistoryFrames` carries frames but no target, so the document must be selected before
        // they are sent. The delegate comes last, when both commands are answered.
        const Effect<Action> select = command(state, WorkspaceCommand::SelectSession{document->id});
        return select.then(command(state, WorkspaceCommand::AddHistoryFrames{idsOf(session->frames)}))
            .then(Delegate::openDocument);
    }

    Effect<Action> reduce(State& state, const CreateDocument&) const
    {
        return command(state, WorkspaceCommand::MakeDocument{}).then(Delegate::openDocument);
    }

    Effect<Action> reduce(State& state, const OpenDownloadFolder&) const
    {
        return command(state, WorkspaceCommand::OpenDownloadFolder{});
    }

    Effect<Action> reduce(State& state, const ImportSelection&) const
    {
        // The ticks are emptied as the command is built, before it is answered. The frames go in
        // the order of ticking, and an empty list is sent too.
        return command(state, WorkspaceCommand::AddHistoryFrames{std::exchange(state.importedSelection, {})})
            .then(Delegate::imported);
    }

    Effect<Action> reduce(State& state, const CancelImport&) const
    {
        state.importedSelection.clear();
        return Effect<Action>::send(Delegate::cancelImport);
    }

    Effect<Action> reduce(State&, const Refresh&) const
    {
        // The effect does not touch the state. It loads the sessions and sends them back as
        // `Reloaded`, whose reducer stores them.
        return Effect<Action>::run([](Send<Action> send) -> Task<> {
            co_return send(Reloaded{dependency<WorkspaceClient>().load().sessions});
        });
    }

    Effect<Action> reduce(State& state, const LoadMore&) const
    {
        // Grows by a page each time, from 30 to 60 to 90, and is not capped at the number of
        // sessions.
        state.visibleLimit += pageSize;
        return {};
    }
};

} // namespace

Effect<RewindlogFeature::Action> RewindlogFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
