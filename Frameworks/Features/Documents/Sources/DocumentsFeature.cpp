/*
 * Turns the actions of the documents section into state changes and workspace commands.
 * `DocumentsFeature::reduce` hands each action to the matching overload of Reducer, which edits
 * the state at once and returns an effect for what follows. Creating and opening end in a delegate
 * action for the parent. Deletion takes two steps, a stored question and its answer. A batch
 * export runs as a cancellable task that reports through BatchProgress and BatchFinished, and
 * `batchExporting` decides whether those reports still count.
 */
#include "DocumentsFeature.h"

#include <Export/DocumentBatchExport.h>
#include <Pagewalk/DocumentFiles.h>
#include <Statehold/WorkspaceEffects.h>
#include <Storage/IdentifierList.h>

namespace lumagrid {

namespace {

constexpr const char* untitled = "Untitled Document";
// Ties the export task to CancelBatch, which has to use the same id to stop it.
enum class CancelID { batch };

struct Reducer : WorkspaceReducer<DocumentsFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const WorkspaceResponse& response) const
    {
        // The response is taken in first, so that the ticks are checked against the new sessions.
        // A tick whose session is gone would otherwise keep the selection from ever looking empty.
        WorkspaceEffects::receive(response, state.sharedWorkspace());
        state.selection.removeIf([&](const QUuid& id) { return !findById(state.sessions(), id); });
        return {};
    }

    Effect<Action> reduce(State& state, const Export& child) const
    {
        // Lets the export feature work on its own part of the state, and wraps its later actions
        // in Export so that they come back here.
        return ExportFeature::reduce(state.export_, child.action).as<Export>();
    }

    Effect<Action> reduce(State&, const Delegate::NewCapture&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::OpenDocument&) const { return {}; }

    Effect<Action> reduce(State& state, const NewDocument&) const
    {
        // The delegate carries no id and means the selected document, so it has to follow the
        // command.
        return command(state, WorkspaceCommand::NewSession{untitled, true}).then(Delegate::OpenDocument{});
    }

    Effect<Action> reduce(State&, const CreateFromImages&) const
    {
        return Effect<Action>::run([](Send<Action> send) -> Task<> {
            // The chosen files come back as an action of their own, because a task cannot edit the
            // state. An empty choice ends in create(), which then does nothing.
            send(ChosenImages{co_await dependency<DocumentFiles>().chooseImages()});
        });
    }

    Effect<Action> reduce(State& state, const ChosenImages& action) const { return create(state, action.files, {}); }

    Effect<Action> reduce(State& state, const CreateFromHistory&) const
    {
        // Drops earlier picks, so that each picker starts empty.
        state.historySelection.clear();
        state.choosingHistory = true;
        return {};
    }

    Effect<Action> reduce(State& state, const ToggleHistoryFrame& action) const
    {
        setChosen(state.historySelection, action.id, action.on);
        return {};
    }

    Effect<Action> reduce(State& state, const ConfirmHistory&) const
    {
        state.choosingHistory = false;
        // The exchange passes the picks on and empties the list in one step. Confirming with no
        // picks just closes the picker.
        return create(state, {}, std::exchange(state.historySelection, {}));
    }

    Effect<Action> reduce(State& state, const CancelHistory&) const
    {
        state.historySelection.clear();
        state.choosingHistory = false;
        return {};
    }

    Effect<Action> reduce(State& state, const NewCapture& action) const
    {
        // Done in two actions, because the id of the new session is known only after the command;
        // TargetNewDocument then reads it from the selection.
        return command(state, WorkspaceCommand::NewSession{untitled, true}).then(TargetNewDocument{action.kind});
    }

    Effect<Action> reduce(State& state, const TargetNewDocument& action) const
    {
        // Without a selected session there is nothing to aim the capture at, so the chain stops
        // before the parent hears of it.
        if (!state.selectedSession())
            return {};
        return command(state, WorkspaceCommand::SetCaptureTarget{state.selectedSession(), std::nullopt})
            .then(Delegate::NewCapture{action.kind});
    }

    Effect<Action> reduce(State& state, const OpenDocument& action) const
    {
        return command(state, WorkspaceCommand::SelectSession{action.id}).then(Delegate::OpenDocument{});
    }

    Effect<Action> reduce(State& state, const DeleteDocument& action) const
    {
        // Only stores the question. An unknown id or a document in the running batch raises none.
        if (findById(state.sessions(), action.id) && !state.isExporting(action.id))
            state.unconfirmedDeletion = State::Deletion{{action.id}};
        return {};
    }

    Effect<Action> reduce(State& state, const DeleteSelected&) const
    {
        // Works on the ticks that the search shows. With A, B and C ticked and B in the running
        // batch, the question covers A and C. If all three are in the batch, nothing happens, and
        // if the search hides every tick, the selection is cleared.
        const QList<QUuid> ticked = idsOf(state.tickedDocuments());
        QList<QUuid> deletable = ticked;
        deletable.removeIf([&](const QUuid& id) { return state.isExporting(id); });
        if (ticked.isEmpty())
            state.selection.clear();
        else if (!deletable.isEmpty())
            state.unconfirmedDeletion = State::Deletion{deletable, true};
        return {};
    }

    Effect<Action> reduce(State& state, const ConfirmDeletion& answer) const
    {
        // Takes the question out of the state for either answer, which also closes the alert. A
        // second answer finds nothing and is ignored.
        const auto deletion = std::exchange(state.unconfirmedDeletion, std::nullopt);
        if (!deletion || !answer.confirmed)
            return {};
        // The queue keeps the order, and only the last answer counts.
        Effect<Action> last;
        for (const QUuid& id : deletion->ids) {
            // Checked again here, since the batch may have changed between the question and the
            // answer.
            if (state.isExporting(id))
                continue;
            state.selection.remove(id);
            last = command(state, WorkspaceCommand::DeleteSession{id});
        }
        // Drops the remaining ticks too, such as those hidden by the search.
        if (deletion->ticked)
            state.selection.clear();
        return last;
    }

    Effect<Action> reduce(State& state, const Select& action) const
    {
        if (action.on)
            state.selection.insert(action.id);
        else
            state.selection.remove(action.id);
        return {};
    }

    Effect<Action> reduce(State& state, const SelectAll& action) const
    {
        // Ticks only what the search shows and replaces the whole set, so hidden ticks are
        // dropped. Turning it off clears every tick.
        const QList<QUuid> ids = action.on ? idsOf(state.documents()) : QList<QUuid>();
        state.selection = QSet(ids.begin(), ids.end());
        return {};
    }

    Effect<Action> reduce(State& state, const BeginRename& action) const
    {
        const CaptureSession* document = findById(state.sessions(), action.id);
        state.renaming = action.id;
        // An unknown id gives an empty text, which CommitRename turns down unless the user types a
        // name.
        state.renameText = document ? document->name : QString();
        return {};
    }

    Effect<Action> reduce(State& state, const CommitRename&) const
    {
        // Ends the renaming before the name is checked, so a name of spaces closes the alert and
        // changes nothing.
        const auto id = std::exchange(state.renaming, std::nullopt);
        const QString name = state.renameText.trimmed();
        if (!id || name.isEmpty())
            return {};
        return command(state, WorkspaceCommand::RenameSession{*id, name});
    }

    Effect<Action> reduce(State& state, const CancelRename&) const
    {
        state.renaming.reset();
        return {};
    }

    Effect<Action> reduce(State& state, const ExportPDF& action) const
    {
        const CaptureSession* document = findById(state.sessions(), action.id);
        if (!document || document->frames.isEmpty())
            return {};
        // A binding is an action that edits the child's state. Sent through Export, it opens the
        // PDF settings once the document is selected.
        const Binding<ExportFeature::State> openSheet{[](ExportFeature::State& child) { child.configurePDF = true; }};
        return command(state, WorkspaceCommand::SelectSession{action.id}).then(Export{openSheet});
    }

    Effect<Action> reduce(State& state, const ExportSelectedPDFs&) const
    {
        const QList<QUuid> ids = idsOf(state.tickedDocuments());
        // The order of the two tests matters: with no documents the exchange is not reached and
        // the flag stays off. Otherwise the exchange tests and sets the flag together, so a second
        // batch cannot start beside the first.
        if (ids.isEmpty() || std::exchange(state.batchExporting, true))
            return {};
        state.batchDocuments = ids;
        state.batchCompleted = 0;
        state.batchTotal = 0;
        // Counts the pages of the documents that the client will export, to match its progress
        // counts. Documents of 3 and 4 pages give a total of 7.
        for (const CaptureSession& document : DocumentBatchExportClient::exported(state.workspace(), ids))
            state.batchTotal += document.frames.size();
        // The lambda keeps its own ids, workspace and options, because the task goes on after this
        // call and must not reach into `state`.
        return Effect<Action>::run([ids, workspace = state.workspace(),
                                    options = state.export_.settings.pdfOptions](Send<Action> send) -> Task<> {
                   // Sent after success and failure alike, with a message only on failure. Without
                   // it `batchExporting` would stay on and block the next batch.
                   BatchFinished end;
                   try {
                       co_await dependency<DocumentBatchExportClient>().exportPDFs(
                           workspace, ids, options, [send](qint64 count) { send(BatchProgress{count}); });
                   } catch (const std::exception& error) {
                       end.message = error.what();
                   }
                   send(end);
               })
            .cancellable(CancelID::batch);
    }

    Effect<Action> reduce(State& state, const BatchProgress& action) const
    {
        // Progress that arrives after the end is ignored. The clamp keeps the count from going
        // back or past the total: at 5 of 8, a report of 3 leaves 5 and a report of 12 gives 8.
        if (state.batchExporting)
            state.batchCompleted = std::clamp(action.completed, state.batchCompleted, state.batchTotal);
        return {};
    }

    Effect<Action> reduce(State& state, const CancelBatch&) const
    {
        // Turning the flag off first makes a late BatchProgress or BatchFinished from the
        // cancelled task fall through without effect.
        if (!std::exchange(state.batchExporting, false))
            return {};
        state.batchDocuments.clear();
        // The documents written before stay, and the one being written goes.
        state.setStatus("Export cancelled");
        return Effect<Action>::cancel(CancelID::batch);
    }

    Effect<Action> reduce(State& state, const BatchFinished& action) const
    {
        // False after a cancel, so the status set there is not replaced by an error.
        if (!std::exchange(state.batchExporting, false))
            return {};
        state.batchDocuments.clear();
        if (action.message)
            state.setError(action.message);
        return {};
    }

    static Effect<Action> create(const State& state, const QStringList& files, const QList<QUuid>& frames)
    {
        // Shared by the image and history paths. An empty choice must not create an empty
        // document.
        if (files.isEmpty() && frames.isEmpty())
            return {};
        return command(state, WorkspaceCommand::CreateDocument{untitled, files, frames}).then(Delegate::OpenDocument{});
    }
};

} // namespace

QList<CaptureSession> DocumentsFeature::State::documents() const
{
    // An empty search lists every document; otherwise case is ignored, so "inv" finds "Invoices".
    QList<CaptureSession> found;
    for (const CaptureSession& session : sessions())
        if (session.isDocument == true && (query.isEmpty() || session.name.contains(query, Qt::CaseInsensitive)))
            found.append(session);
    return found;
}

QList<CaptureSession> DocumentsFeature::State::tickedDocuments() const
{
    // Starts from the listed documents, so ticks hidden by the search stay in `selection` but take
    // no part in exports or deletions.
    QList<CaptureSession> ticked = documents();
    ticked.removeIf([this](const CaptureSession& document) { return !selection.contains(document.id); });
    return ticked;
}

Effect<DocumentsFeature::Action> DocumentsFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
