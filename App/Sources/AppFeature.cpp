/*
 * Turns actions into state changes and effects for the whole workspace. An action first meets the
 * permission gate in AppFeature::reduce. A capture start that lacks a permission is held there,
 * and goes out again once the permission check reports that it has completed. Other actions go to
 * the Reducer, which acts on what concerns navigation and passes the rest to the feature that owns
 * it. The features' states are built on one shared snapshot, into which runtime updates and
 * command responses are written. After each dispatch, a newly finished click document is opened in
 * the editor.
 */
#include "AppFeature.h"

#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

enum class CancelID { runtime };

/// Which start the action is, if it is one.
std::optional<PendingCapture> captureBegunBy(const AppFeature::Action& action)
{
    // An area choice is kept apart from a plain source choice, because heldAction must rebuild the
    // same action from the enum value alone: ChooseSource with area set becomes autoArea, and
    // autoArea becomes ChooseSource{.area = true} again.
    if (const auto* child = action.as<AppFeature::AutoCapture>()) {
        if (const auto* choose = child->action.as<TickshutterFeature::ChooseSource>())
            return choose->area ? PendingCapture::autoArea : PendingCapture::autoSource;
        if (child->action.is<TickshutterFeature::StartCapture>())
            return PendingCapture::autoStart;
    }
    if (const auto* child = action.as<AppFeature::ActionCapture>()) {
        if (child->action.is<ClicktrailFeature::ChooseSource>())
            return PendingCapture::actionSource;
        if (child->action.is<ClicktrailFeature::StartCapture>())
            return PendingCapture::actionStart;
    }
    // With no value the action passes the gate in AppFeature::reduce unchecked.
    return std::nullopt;
}

// The inverse of captureBegunBy. A start added to one of the two needs its counterpart in the
// other, or a held capture would resume as something else.
AppFeature::Action heldAction(PendingCapture capture)
{
    switch (capture) {
    case PendingCapture::autoSource: return AppFeature::AutoCapture{TickshutterFeature::ChooseSource{}};
    case PendingCapture::autoArea: return AppFeature::AutoCapture{TickshutterFeature::ChooseSource{.area = true}};
    case PendingCapture::autoStart: return AppFeature::AutoCapture{TickshutterFeature::StartCapture{}};
    case PendingCapture::actionSource: return AppFeature::ActionCapture{ClicktrailFeature::ChooseSource{}};
    // Leaves the switch for the return below, so that the function returns a value on every path.
    case PendingCapture::actionStart: break;
    }
    return AppFeature::ActionCapture{ClicktrailFeature::StartCapture{}};
}

// Runs after each dispatched action, so it must do nothing when called again for a document it has
// already opened. Otherwise the user could not leave the editor: the next action would lead
// straight back to it.
void openFinishedActionDocument(AppFeature::State& state)
{
    const auto finished = state.finishedActionDocument();
    // While a run is still going, the document waits; the first action after its end opens it.
    if (!finished || finished == state.lastOpenedActionDocument || state.running())
        return;
    state.lastOpenedActionDocument = finished;
    state.setSelectedSession(finished);
    // A frame that is already selected stays selected. Otherwise the first frame is chosen, or
    // none if the document is missing or has no frames.
    if (!state.frame()) {
        const CaptureSession* document = state.current();
        state.setSelectedFrame(document && !document->frames.isEmpty() ? std::optional(document->frames.first().id)
                                                                       : std::nullopt);
    }
    state.openDocument();
}

// Holds one overload for each kind of action and no data of its own. An overload for a feature
// hands the inner action to that feature's reducer with its part of the state, then wraps the
// resulting effect with as<>(), so that the actions it sends come back by the same route.
struct Reducer : WorkspaceReducer<AppFeature> {
    // Plain edits from the views, such as showing or hiding the results column, arrive here and
    // need no effect.
    Effect<Action> reduce(State& state, const Binding<State>& binding) const
    {
        binding.apply(state);
        return {};
    }

    Effect<Action> reduce(State& state, const Website& child) const
    {
        // The options of an address open in the results column.
        const auto* list = child.action.as<NetgrabFeature::Urls>();
        if (list && list->action.is<LinkrollFeature::Select>())
            state.resultsVisible = true;
        return NetgrabFeature::reduce(state.website, child.action).as<Website>();
    }

    Effect<Action> reduce(State& state, const History& child) const
    {
        const auto* delegate = child.action.as<RewindlogFeature::Delegate>();
        // The root reacts to a delegate action and still passes it on, so the feature's own
        // reducer sees it too.
        if (delegate && *delegate == RewindlogFeature::Delegate::openDocument)
            state.openDocument();
        return RewindlogFeature::reduce(state.history, child.action).as<History>();
    }

    Effect<Action> reduce(State& state, const Documents& child) const
    {
        if (child.action.is<DocumentsFeature::Delegate::OpenDocument>())
            state.openDocument();
        if (const auto* capture = child.action.as<DocumentsFeature::Delegate::NewCapture>())
            state.beginCapture(capture->kind);
        return DocumentsFeature::reduce(state.documents, child.action).as<Documents>();
    }

    Effect<Action> reduce(State& state, const Editor& child) const
    {
        // The section stays documents; clearing the flag alone swaps the editor for the regular
        // layout.
        if (child.action.is<EditorFeature::Delegate::Back>())
            state.editingDocument = false;
        if (const auto* capture = child.action.as<EditorFeature::Delegate::NewCapture>())
            state.beginCapture(capture->kind);
        return EditorFeature::reduce(state.editor, child.action).as<Editor>();
    }

    Effect<Action> reduce(State& state, const Settings& child) const
    {
        // Navigate has stored the section from which the settings were entered.
        if (child.action.is<SettingsFeature::Close>())
            state.section = state.previousSection;
        return SettingsFeature::reduce(state.settings, child.action).as<Settings>();
    }

    Effect<Action> reduce(State& state, const Recording& child) const
    {
        return RuntapeFeature::reduce(state.recording, child.action).as<Recording>();
    }

    Effect<Action> reduce(State& state, const AutoCapture& child) const
    {
        // The child must run first, since its reducer may be what sets isChoosing, which is read
        // next.
        const Effect<Action> effect = TickshutterFeature::reduce(state.auto_, child.action).as<AutoCapture>();
        // A start from the menu may find that its window has closed, and the chooser belongs to that screen.
        if (state.auto_.sources.isChoosing())
            state.section = WorkspaceSection::auto_;
        return effect;
    }

    Effect<Action> reduce(State& state, const ActionCapture& child) const
    {
        using Delegate = ClicktrailFeature::Delegate;
        if (child.action.is<Delegate::OpenDocument>())
            state.openDocument();
        // These two requests end here as navigation and do not reach the feature's reducer, unlike
        // OpenDocument above.
        if (child.action.is<Delegate::ShowDocuments>())
            return reduce(state, Navigate{WorkspaceSection::documents});
        if (child.action.is<Delegate::ShowHistory>())
            return reduce(state, Navigate{WorkspaceSection::history});
        return ClicktrailFeature::reduce(state.action, child.action).as<ActionCapture>();
    }

    // The recovery sheet does not control the run itself. Its Start and Cancel are translated into
    // actions of the recording feature, which either recovers the source or finishes the run;
    // other actions stay with the sheet's own reducer.
    Effect<Action> reduce(State& state, const Recovery& child) const
    {
        if (child.action.is<FeedpickerFeature::Delegate::Start>())
            return Effect<Action>::send(Recording{RuntapeFeature::RecoverSource{}});
        if (child.action.is<FeedpickerFeature::Delegate::Cancel>())
            return Effect<Action>::send(Recording{RuntapeFeature::Finish{}});
        return FeedpickerFeature::reduce(state.recovery, child.action).as<Recovery>();
    }

    static Effect<Action> retryPendingCapture(State& state)
    {
        // Emptied before anything else, so that one held capture is answered once, and a later
        // Completed with nothing held has no effect.
        const auto held = std::exchange(state.pendingCapture, std::nullopt);
        if (!held)
            return {};
        // The requirement is worked out afresh, as the workspace may have changed since the
        // capture was held. The action sent passes the gate in AppFeature::reduce again like any
        // other.
        if (state.permissions.allows(required(*held, state.workspace())))
            return Effect<Action>::send(heldAction(*held));
        state.permissions.isPresented = true;
        return {};
    }

    Effect<Action> reduce(State& state, const Permissions& child) const
    {
        // Runs before the retry below, which reads allows() from the state that this call leaves
        // behind.
        const Effect<Action> effect = PermissionsFeature::reduce(state.permissions, child.action).as<Permissions>();
        if (child.action.is<PermissionsFeature::OpenSettings>())
            return command(state, WorkspaceCommand::OpenPermission{});
        if (child.action.is<PermissionsFeature::Completed>())
            return retryPendingCapture(state);
        return effect;
    }

    Effect<Action> reduce(State& state, const Tools& child) const
    {
        return ToolsFeature::reduce(state.tools, child.action).as<Tools>();
    }

    Effect<Action> reduce(State& state, const RuntimeUpdate& update) const
    {
        // The child states share this snapshot, so one write under the lock reaches all of them.
        state.sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) { snapshot.acceptRuntime(update); });
        return {};
    }

    Effect<Action> reduce(State& state, const WorkspaceResponse& response) const
    {
        WorkspaceEffects::receive(response, state.sharedWorkspace());
        // This desktop has no page for permissions, so ours explains them.
        if (!response.command || !response.command->is<WorkspaceCommand::OpenPermission>())
            return {};
        // The pane is set along with the section, so the settings open on the permissions, and
        // Navigate notes where closing them should lead.
        state.settings.pane = SettingsPane::permissions;
        return reduce(state, Navigate{WorkspaceSection::settings});
    }

    Effect<Action> reduce(State& state, const Navigate& action) const
    {
        // Only entering from elsewhere counts. Going from history to settings stores history;
        // choosing settings again while there keeps it, where storing settings would leave Close
        // with no way out.
        if (action.section == WorkspaceSection::settings && state.section != WorkspaceSection::settings)
            state.previousSection = state.section;
        // Choosing the section shows the documents themselves, even if the editor was open when
        // the user left.
        if (action.section == WorkspaceSection::documents)
            state.editingDocument = false;
        state.section = action.section;
        return {};
    }

    Effect<Action> reduce(State& state, const CompactMode& action) const
    {
        const bool was = state.compactCaptureMode();
        state.setCompactCaptureMode(action.on);
        const QString stopMode = state.tickshutter().stopMode;
        // Remembers the full setup's stop mode only on the change from off to on. A second switch
        // to on finds was true and leaves the stored mode alone. If the mode is screenshots
        // already, nothing is stored, and switching off later changes nothing.
        if (action.on && !was && stopMode != StopMode::screenshots) {
            state.stopModeBeforeCompact = stopMode;
            state.editTickshutter([](TickshutterSettings& settings) { settings.stopMode = StopMode::screenshots; });
        } else if (!action.on) {
            // The exchange empties the store, so a second switch to off does not overwrite a mode
            // chosen in the meantime.
            if (const auto before = std::exchange(state.stopModeBeforeCompact, std::nullopt))
                state.editTickshutter([&](TickshutterSettings& settings) { settings.stopMode = *before; });
        }
        return {};
    }

    Effect<Action> reduce(State&, const Start&) const
    {
        // Turns the client's stream of updates into actions, one by one, until next() yields
        // nothing. The effect lasts as long as the stream, hence the id by which it can be
        // cancelled.
        const auto followRuntime = Effect<Action>::run([](Send<Action> send) -> Task<> {
            const auto updates = dependency<WorkspaceClient>().updates();
            while (auto update = co_await updates.next())
                send(std::move(*update));
        });
        // The permission check is quiet here, in contrast to the one that a blocked capture asks
        // for.
        return Effect<Action>::send(Settings{SettingsFeature::Start{}})
            .with(Effect<Action>::send(Permissions{PermissionsFeature::Check{.quiet = true}}))
            .with(followRuntime.cancellable(CancelID::runtime));
    }

    Effect<Action> reduce(State& state, const ToggleSidebar&) const
    {
        state.sidebarVisible = !state.sidebarVisible;
        return {};
    }

    Effect<Action> reduce(State& state, const NewSession&) const
    {
        return command(state, WorkspaceCommand::NewSession{"Untitled Session", false});
    }

    Effect<Action> reduce(State& state, const ClearError&) const
    {
        // The refusals must go with the error. One left behind would make exportFolderRefused()
        // true for the next error, whatever its cause, and offer a new folder for it.
        for (ExportFeature::State* export_ : {&state.history.export_, &state.documents.export_, &state.editor.export_})
            export_->refusedFolder.reset();
        state.setError(std::nullopt);
        return command(state, WorkspaceCommand::ClearError{});
    }

    Effect<Action> reduce(State& state, const ChooseAnotherExportFolder&) const
    {
        // The error is cleared first, which takes the alert down before the folder chooser is
        // asked for.
        return reduce(state, ClearError{}).then(command(state, WorkspaceCommand::ChooseExportFolder{}));
    }
};

} // namespace

void AppFeature::State::openDocument()
{
    section = WorkspaceSection::documents;
    editingDocument = true;
}

void AppFeature::State::beginCapture(DocumentCaptureKind kind)
{
    // Or the guide of the last click run would open again at once.
    lastOpenedActionDocument = finishedActionDocument();
    editingDocument = false;
    // Indexed by the value of the kind, so the order must match DocumentCaptureKind: 0 leads to
    // auto_, 1 to website, 2 to action. A new kind needs an entry here.
    section = std::array{WorkspaceSection::auto_, WorkspaceSection::website, WorkspaceSection::action}[size_t(kind)];
}

// The single entry point for actions, and the place where a capture can be stopped before any
// feature hears of it.
Effect<AppFeature::Action> AppFeature::reduce(State& state, const Action& action)
{
    if (const auto capture = captureBegunBy(action)) {
        if (const auto needed = required(*capture, state.workspace()); !state.permissions.allows(needed)) {
            // The start is not dispatched at all. Only one capture is held, so a second blocked
            // start replaces the first. When the check sends Completed, retryPendingCapture takes
            // it from here.
            state.pendingCapture = capture;
            state.permissions.required = needed;
            return Effect<Action>::send(Permissions{PermissionsFeature::Check{.quiet = false}});
        }
    }
    const auto effect = dispatch(Reducer(), state, action);
    // A run may go on with a document that an earlier one finished, which must then open again.
    if (!state.finishedActionDocument())
        state.lastOpenedActionDocument.reset();
    // Comes after the reset above, and so sees both the document and the running state as this
    // action has left them.
    openFinishedActionDocument(state);
    return effect;
}

} // namespace lumagrid
