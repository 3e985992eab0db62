/*
 * Turns the editor's actions into changes of its state and effects. An edit is written to the
 * shared snapshot first and then sent as a workspace command, whose response settles the save
 * status. Handlers pass work on by sending another action, so toolbar, shortcuts and menus end in
 * the same few handlers. The pages, history and export features are reduced on their own parts of
 * the state, with their effects wrapped again as editor actions. After each action the outer
 * reduce() checks whether an untouched text has lost its selection.
 */
#include "EditorFeature.h"

#include "AnnotationClipboard.h"
#include "FramingReducer.h"

#include <Flow/Overloaded.h>
#include <Pagewalk/DocumentFiles.h>

namespace lumagrid {

namespace {

QSizeF placedSize(Mark::Kind kind, double aspect)
{
    switch (kind) {
    case Mark::Kind::text: return {0.24, 0.07};
    case Mark::Kind::stepNumber: return {0.035, 0.035 * aspect};
    case Mark::Kind::clickMarker: return {0.04, 0.04 * aspect};
    default: return {0.2, 0.15};
    }
}

// The overloads declared here would hide the inherited ones, so the using declaration is needed
// for the framing actions to find theirs.
struct Reducer : FramingReducer {
    using FramingReducer::reduce;

    // Goes up by one for each command sent here and comes down in the WorkspaceResponse handler. A
    // command that went round this method would upset the count.
    static Effect<Action> command(State& state, WorkspaceCommand command)
    {
        ++state.unansweredCommands;
        return FramingReducer::command(state, std::move(command));
    }

    // For commands that change the document. The status stays at saving until noteOutcome() sees a
    // response.
    static Effect<Action> save(State& state, WorkspaceCommand change)
    {
        state.saveStatus = EditorSaveStatus::saving;
        return command(state, std::move(change));
    }

    // Null means that the action was not a response, and the status is left as it is.
    static void noteOutcome(State& state, const WorkspaceResponse* response)
    {
        if (response)
            state.saveStatus = response->snapshot.error ? EditorSaveStatus::failed : EditorSaveStatus::saved;
    }

    Effect<Action> reduce(State& state, const WorkspaceResponse& response) const
    {
        --state.unansweredCommands;
        noteOutcome(state, &response);
        return FramingReducer::reduce(state, response);
    }

    // The feature changes its own state first, and only then are its requests served. A response
    // to one of its own commands settles the save status but does not touch unansweredCommands,
    // which counts the editor's commands alone.
    Effect<Action> reduce(State& state, const Steps& steps) const
    {
        const Effect<Action> effect = PagewalkFeature::reduce(state.steps, steps.action).as<Steps>();
        noteOutcome(state, steps.action.as<WorkspaceResponse>());
        return effect.with(serve(state, steps.action));
    }

    // Answers what the page list asks of the editor, either by changing the state directly or by
    // sending the editor's own action. Requests without a rule fall to the empty catch-all.
    static Effect<Action> serve(State& state, const PagewalkFeature::Action& request)
    {
        using Request = PagewalkFeature::Delegate;
        Effect<Action> effect;
        const Overloaded rules{
            [&](const Request::NewCapture& capture) { effect = send(NewCapture{capture.kind}); },
            [&](const Request::SelectedFrame&) { state.selectedMark.reset(); },
            [&](const Request::ImportHistory&) { state.importingHistory = true; },
            [&](const Request::Collapse&) { state.pagesVisible = false; },
            [&](const Request::UploadImages&) { effect = send(UploadImages{}); },
            [&](const Request::AdjustFraming&) {
                state.selectedMark.reset();
                effect = send(BeginFraming{});
            },
            [](const auto&) {},
        };
        request.visit(rules);
        return effect;
    }

    Effect<Action> reduce(State& state, const History& history) const
    {
        const Effect<Action> effect = RewindlogFeature::reduce(state.history, history.action).as<History>();
        noteOutcome(state, history.action.as<WorkspaceResponse>());
        // Each report but openDocument ends the import; actions that are no report leave it as it
        // is.
        const auto* report = history.action.as<RewindlogFeature::Delegate>();
        if (report && *report != RewindlogFeature::Delegate::openDocument)
            state.importingHistory = false;
        return effect;
    }

    Effect<Action> reduce(State& state, const Export& export_) const
    {
        return ExportFeature::reduce(state.export_, export_.action).as<Export>();
    }

    Effect<Action> reduce(State& state, const Appeared&) const
    {
        state.damagedImage.clear();
        // Selects the first page when none is selected. isEmpty() has to be asked before first(),
        // as there may be no document or no page.
        if (!state.frame())
            state.setSelectedFrame(state.isEmpty() ? std::nullopt : std::optional(state.current()->frames.first().id));
        return {};
    }

    // A blank name only marks the document in naming, so the field can be empty while the stored
    // name stays. The next name that is not blank clears the mark and is saved as typed, with its
    // outer spaces.
    Effect<Action> reduce(State& state, const Rename& action) const
    {
        // A document is never stored without a name, not even while one is being typed.
        const bool blank = action.name.trimmed().isEmpty();
        if (const CaptureSession* document = state.current())
            state.naming = blank ? std::optional(State::Naming{document->id}) : std::nullopt;
        return blank ? Effect<Action>() : save(state, WorkspaceCommand::Rename{action.name});
    }

    // Ends the stretch of typing, so the next typed edit starts a new undo group, and lets the
    // stored name show again if the field was left blank.
    Effect<Action> reduce(State& state, const LeaveField&) const
    {
        state.typing.reset();
        state.naming.reset();
        return {};
    }

    // Applies the change, brings selection and typing in line with it, then saves it. The ids are
    // copied out before the lock is taken, and without a selected page nothing happens.
    Effect<Action> reduce(State& state, const Edit& action) const
    {
        const auto document = state.selectedSession();
        const auto page = state.selectedFrame();
        if (!document || !page)
            return {};
        state.sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) {
            // Makes sure the snapshot has a page before the results of editById() are followed.
            if (snapshot.frame())
                action.change.apply(*editById(editById(snapshot.sessions, document)->frames, page));
        });
        if (const auto* added = action.change.value.as<FrameChange::AddMark>()) {
            state.selectedMark = added->mark.id;
            // Whoever makes a text goes on to write it, and would otherwise be choosing tools by their keys.
            const bool written = added->mark.kind == Mark::Kind::text && state.activeTool == EditorTool::text;
            state.typingInto = written ? std::optional(added->mark.id) : std::nullopt;
            state.untouchedText = written ? std::optional(added->mark.id) : std::nullopt;
        }
        // The first change to a new text makes it worth keeping, so the outer reduce() will no
        // longer remove it.
        if (const auto* changed = action.change.value.as<FrameChange::Mark>();
            changed && changed->id == state.untouchedText)
            state.untouchedText.reset();
        if (const auto* removed = action.change.value.as<FrameChange::RemoveMark>();
            removed && removed->id == state.selectedMark)
            state.selectedMark.reset();
        // The first typed edit makes an id and later ones reuse it until LeaveField, so that a
        // word typed in five keys is one group to undo. Edits that are not typed carry no id.
        if (action.typed && !state.typing)
            state.typing = QUuid::createUuid();
        const auto typing = action.typed ? state.typing : std::nullopt;
        return save(state, WorkspaceCommand::EditFrame{*document, *page, action.change, typing});
    }

    Effect<Action> reduce(State& state, const Undo&) const { return save(state, WorkspaceCommand::Undo{}); }
    Effect<Action> reduce(State& state, const Redo&) const { return save(state, WorkspaceCommand::Redo{}); }

    // Framing is not stored as the active tool but started as a mode of its own. Other tools than
    // select drop the selection, and those that make annotations also open the object tab.
    Effect<Action> reduce(State& state, const SelectTool& action) const
    {
        if (action.tool == EditorTool::framing)
            return send(BeginFraming{});
        state.activeTool = action.tool;
        if (action.tool != EditorTool::select)
            state.selectedMark.reset();
        if (markKind(action.tool))
            state.inspector = objectTab;
        return {};
    }

    Effect<Action> reduce(State& state, const EditorShortcut& shortcut) const
    {
        // A space bar that is let go while framing must not leave the hand stuck.
        if (const auto* pan = std::get_if<EditorShortcut::TemporaryPan>(&shortcut.value)) {
            state.temporaryPan = pan->held && !state.framing;
            return {};
        }
        // Comes after the pan above, whose release must get through. The remaining shortcuts do
        // nothing while framing.
        if (state.framing)
            return {};
        if (const auto* tool = std::get_if<EditorTool>(&shortcut.value))
            return send(SelectTool{*tool});
        const auto reorder = [&](qint64 offset) {
            return state.selectedMark ? send(Edit{FrameChange::ReorderMark{*state.selectedMark, offset}})
                                      : Effect<Action>();
        };
        switch (std::get<EditorShortcut::Command>(shortcut.value)) {
        case EditorShortcut::undo: return send(Undo{});
        case EditorShortcut::redo: return send(Redo{});
        case EditorShortcut::copy: return send(CopyMark{});
        case EditorShortcut::paste: return send(PasteMark{});
        case EditorShortcut::delete_: return send(DeleteSelection{});
        case EditorShortcut::backward: return reorder(-1);
        case EditorShortcut::forward: return reorder(1);
        }
        return {};
    }

    // Centres the annotation on the point but keeps it on the page: a text placed at x 0.95 would
    // start at 0.83 and is moved back to 0.76. An aspect of zero or less counts as 1.
    Effect<Action> reduce(State& state, const PlaceMark& action) const
    {
        const QSizeF size = placedSize(action.kind, action.aspect > 0 ? action.aspect : 1);
        // qBound needs an upper limit no lower than the first. With an aspect above 25 a click
        // marker is higher than the page, and std::max then keeps that limit at 0.
        const QPointF corner(qBound(0.0, action.point.x - size.width() / 2, std::max(0.0, 1 - size.width())),
                             qBound(0.0, action.point.y - size.height() / 2, std::max(0.0, 1 - size.height())));
        state.inspector = objectTab;
        return send(Edit{FrameChange::AddMark{state.newMark(action.kind, {corner, size})}});
    }

    Effect<Action> reduce(State& state, const DeleteSelection&) const
    {
        return state.mark() ? send(Edit{FrameChange::RemoveMark{state.mark()->id}}) : Effect<Action>();
    }

    Effect<Action> reduce(State& state, const CopyMark&) const
    {
        if (!state.mark())
            return {};
        // The mark is captured by value because mark() points into the state, which may have
        // changed when the effect runs.
        return Effect<Action>::perform([mark = *state.mark()] { dependency<AnnotationClipboard>().copy(mark); });
    }

    // The clipboard is read in an effect and its content comes back as PastedMark, which keeps the
    // reducer itself free of the clipboard.
    Effect<Action> reduce(State&, const PasteMark&) const
    {
        return Effect<Action>::run(
            [](Send<Action> send) -> Task<> { co_return send(PastedMark{dependency<AnnotationClipboard>().paste()}); });
    }

    Effect<Action> reduce(State&, const PastedMark& action) const
    {
        if (!action.mark)
            return {};
        Mark mark = *action.mark;
        // A new id keeps the copy apart from its original and from earlier pastes.
        mark.id = QUuid::createUuid();
        // The small shift lets the copy be seen beside its original, without leaving the page: at
        // x 0.7 and width 0.3 it stays at 0.7.
        mark.x = std::min(mark.x + 0.02, 1 - mark.width);
        mark.y = std::min(mark.y + 0.02, 1 - mark.height);
        return send(Edit{FrameChange::AddMark{mark}});
    }

    Effect<Action> reduce(State& state, const CopyImage&) const
    {
        if (!state.frame())
            return {};
        // The effect holds its own copy of the workspace, so the page checked above is still there
        // to be dereferenced.
        return Effect<Action>::run([workspace = state.workspace()](Send<Action>) {
            return dependency<DocumentFiles>().copyPage(workspace, *workspace.frame());
        });
    }

    Effect<Action> reduce(State&, const UploadImages&) const
    {
        return Effect<Action>::run(
            [](Send<Action> send) -> Task<> { send(Uploaded{co_await dependency<DocumentFiles>().chooseImages()}); });
    }

    // Chosen and dropped files both arrive here. An empty list saves nothing and leaves the status
    // alone.
    Effect<Action> reduce(State& state, const Uploaded& action) const
    {
        return action.files.isEmpty() ? Effect<Action>() : save(state, WorkspaceCommand::ImportFiles{action.files});
    }

    Effect<Action> reduce(State&, const ImportPages&) const { return send(UploadImages{}); }
    Effect<Action> reduce(State&, const DropFiles& action) const { return send(Uploaded{action.files}); }

    // Records where the new capture shall go before the window is asked for it. It uses command()
    // rather than save(), so the status does not change to saving.
    Effect<Action> reduce(State& state, const NewCapture& action) const
    {
        if (!state.selectedSession())
            return {};
        return command(state, WorkspaceCommand::SetCaptureTarget{state.selectedSession(), state.selectedFrame()})
            .then(Delegate::NewCapture{action.kind});
    }

    // Each page of the document is selected for export first, since the export is then started on
    // that selection.
    Effect<Action> reduce(State& state, const ExportDocument& action) const
    {
        if (state.isEmpty())
            return {};
        state.setExportSelection(state.current()->frameIDs());
        return send(Export{ExportFeature::StartExport{action.format}});
    }

    Effect<Action> reduce(State& state, const ShowPDF&) const
    {
        if (state.isEmpty())
            return {};
        state.setExportSelection(state.current()->frameIDs());
        state.export_.configurePDF = true;
        return send(Export{ExportFeature::RefreshPDF{}});
    }

    Effect<Action> reduce(State& state, const Failed& action) const
    {
        state.setError(action.message);
        return {};
    }

    Effect<Action> reduce(State&, const Back&) const { return send(Delegate::Back{}); }
    // These two are for the window to act on; the editor's state does not change.
    Effect<Action> reduce(State&, const Delegate::NewCapture&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::Back&) const { return {}; }
};

} // namespace

// A step is numbered by counting the steps on the page, not by reading their labels: with three
// there, the next is 4.
Mark EditorFeature::State::newMark(Mark::Kind kind, const QRectF& bounds) const
{
    Mark mark{.kind = kind, .x = bounds.x(), .y = bounds.y(), .width = bounds.width(), .height = bounds.height()};
    if (kind == Mark::Kind::text)
        mark.text = text;
    if (kind == Mark::Kind::stepNumber)
        mark.text = QString::number(std::ranges::count(marks(), kind, &Mark::kind) + 1);
    return mark;
}

// The untouched text is noted before the action runs, because the action may clear or replace it.
// If that text is no longer selected afterwards, its removal is added to the action's own effect.
Effect<EditorFeature::Action> EditorFeature::reduce(State& state, const Action& action)
{
    const auto untouched = state.untouchedText;
    Effect<Action> effect = dispatch(Reducer(), state, action);
    if (!untouched || untouched == state.selectedMark)
        return effect;
    // If the action has just made another text, untouchedText already names that one and must be
    // kept.
    if (state.untouchedText == untouched)
        state.untouchedText.reset();
    // The text may be gone already, as when the user deleted it, and then there is nothing to
    // remove. The removal comes back through this method, but untouchedText no longer names the
    // text, so it is not sent twice.
    const Mark* mark = state.frame() ? findById(state.frame()->marks, untouched) : nullptr;
    return mark ? effect.with(Effect<Action>::send(Edit{FrameChange::RemoveMark{*untouched}})) : effect;
}

} // namespace lumagrid
