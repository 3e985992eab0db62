/*
 * Turns actions on the open document's pages into state changes, workspace commands or messages
 * for the editor. Selecting and placing write to the state first and then send the command, so the
 * view need not wait for the answer. Deleting and dragging take two actions each, with the page's
 * id held in an optional of the state in between. The Delegate actions pass through without any
 * effect here, as they are meant for whoever listens to the store.
 */
#include "PagewalkFeature.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

// The using declaration keeps the base's overloads in reach of dispatch; the ones declared here
// would hide them.
struct Reducer : WorkspaceReducer<PagewalkFeature> {
    using WorkspaceReducer::reduce;

    static Effect<Action> select(State& state, const QUuid& id)
    {
        state.setSelectedFrame(id);
        return command(state, WorkspaceCommand::SelectFrame{id});
    }

    Effect<Action> reduce(State& state, const SelectFrame& action) const
    {
        // The message is chained behind the command, so the editor hears of the selection after
        // the workspace has answered.
        return select(state, action.id).then(Delegate::SelectedFrame{});
    }

    Effect<Action> reduce(State& state, const AdjustFraming& action) const
    {
        return select(state, action.id).then(Delegate::AdjustFraming{});
    }

    Effect<Action> reduce(State& state, const Duplicate& action) const
    {
        return command(state, WorkspaceCommand::DuplicateFrame{action.id});
    }

    Effect<Action> reduce(State& state, const Move& action) const
    {
        return command(state, WorkspaceCommand::MoveFrame{action.id, action.offset});
    }

    Effect<Action> reduce(State& state, const Place& action) const
    {
        const CaptureSession* document = state.current();
        const qint64 from = document ? indexById(document->frames, action.id) : -1;
        if (from < 0)
            return {};
        // With four pages an index of 9 becomes 3 and one of -2 becomes 0. The page was found, so
        // the list isn't empty and the upper bound is at least 0, as clamp requires.
        const qint64 to = std::clamp<qint64>(action.index, 0, document->frames.size() - 1);
        if (to == from)
            return {};
        // Moves the page in the shared snapshot at once, so that the new order shows before the
        // command is answered.
        state.sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) {
            if (CaptureSession* held = editById(snapshot.sessions, snapshot.selectedSession))
                held->frames.move(from, to);
        });
        // Carries the clamped index, so that the command asks for the place the page has just been
        // given.
        return command(state, WorkspaceCommand::PlaceFrame{action.id, to});
    }

    Effect<Action> reduce(State& state, const Delete& action) const
    {
        // An id that isn't in the open document raises no question.
        if (state.current() && findById(state.current()->frames, action.id))
            state.unconfirmedDeletion = action.id;
        return {};
    }

    Effect<Action> reduce(State& state, const ConfirmDeletion& answer) const
    {
        // Either answer clears the question, which also closes the alert. A second answer finds no
        // page and sends nothing.
        const auto page = std::exchange(state.unconfirmedDeletion, std::nullopt);
        return page && answer.confirmed ? command(state, WorkspaceCommand::DeleteFrame{*page}) : Effect<Action>();
    }

    Effect<Action> reduce(State& state, const Include& action) const
    {
        const QSet<QUuid> page{action.id};
        // A union or a difference of sets, so repeating the same wish changes nothing.
        state.setExportSelection(action.on ? state.exportSelection() + page : state.exportSelection() - page);
        return {};
    }

    Effect<Action> reduce(State& state, const Drag& action) const
    {
        state.draggedFrameID = action.id;
        return {};
    }

    Effect<Action> reduce(State& state, const Drop& action) const
    {
        // The drag ends with its first drop; a drop without a drag before it does nothing.
        const auto dragged = std::exchange(state.draggedFrameID, std::nullopt);
        return dragged ? command(state, WorkspaceCommand::DropFrame{*dragged, action.before}) : Effect<Action>();
    }

    Effect<Action> reduce(State& state, const ShowFullImage& action) const
    {
        if (!state.selectedSession())
            return {};
        // A Framing without values takes the crop away. The command names the session, hence the
        // check above.
        return command(state, WorkspaceCommand::EditFrame{*state.selectedSession(), action.id, FrameChange::Framing{}});
    }

    Effect<Action> reduce(State& state, const DropFiles& action) const
    {
        return action.files.isEmpty() ? Effect<Action>() : command(state, WorkspaceCommand::ImportFiles{action.files});
    }

    Effect<Action> reduce(State&, const NewCapture& action) const
    {
        return Effect<Action>::send(Delegate::NewCapture{action.kind});
    }

    Effect<Action> reduce(State&, const ImportPages&) const { return Effect<Action>::send(Delegate::UploadImages{}); }

    Effect<Action> reduce(State&, const ImportHistory&) const
    {
        return Effect<Action>::send(Delegate::ImportHistory{});
    }

    Effect<Action> reduce(State&, const Collapse&) const { return Effect<Action>::send(Delegate::Collapse{}); }

    Effect<Action> reduce(State&, const Delegate::NewCapture&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::SelectedFrame&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::ImportHistory&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::Collapse&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::UploadImages&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::AdjustFraming&) const { return {}; }
};

} // namespace

Effect<PagewalkFeature::Action> PagewalkFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
