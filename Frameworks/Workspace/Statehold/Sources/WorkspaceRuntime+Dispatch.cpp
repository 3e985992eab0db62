/*
 * Turns a command into calls on the session store. WorkspaceRuntime::execute() first applies the
 * sent snapshot, so the handlers find its settings already in the store. Most handlers finish
 * within dispatch(); those that import files or ask for a folder leave a task in `work`, which
 * execute() awaits before it takes the snapshot for the answer. Commands that name a frame or
 * session often select it first, because the store's methods act on the selection.
 */
#include "WorkspaceRuntime.h"

#include <Desktop/Desktop.h>
#include <Flow/Overloaded.h>

#include <QFileInfo>

namespace lumagrid {

// Looks up the options of each address in the run as it was sent with the command. An address
// listed twice gets one entry.
static QHash<QString, Netprefs> netprefs(const QStringList& addresses, const SavedWebsiteRun& run)
{
    QHash<QString, Netprefs> options;
    for (const QString& address : addresses)
        options.insert(address, run.options(address));
    return options;
}

// The preferred folder comes first, then the place of the last export: an exported folder is
// opened itself, while for a file such as /a/b.pdf it is /a. With neither, the user is asked for a
// folder, and this command doesn't open it. The last export is taken by value, so the task keeps
// its own copy while it waits.
static Task<> openDownloadFolder(SessionStore* store, std::optional<QString> lastExport)
{
    Desktop& desktop = dependency<Desktop>();
    if (!store->preferences->exportPath.isEmpty())
        desktop.openFolder(store->preferences->exportPath);
    else if (!lastExport)
        co_await store->chooseExportFolder();
    else
        desktop.openFolder(QFileInfo(*lastExport).isDir() ? *lastExport : QFileInfo(*lastExport).path());
}

std::optional<Task<>> WorkspaceRuntime::dispatch(const WorkspaceCommand& command, const WorkspaceSnapshot& sent)
{
    using C = WorkspaceCommand;
    SessionStore& store = repository();
    // For store methods that take no frame and work on the selected one. The frame stays selected
    // afterwards, which the answer then reports.
    const auto withFrame = [&](const QUuid& id) -> SessionStore& {
        store.selectedFrame = id;
        return store;
    };
    // Stays empty when a handler does everything itself. A task put here may still need the
    // command's files or names, so the caller keeps the command alive until the task is done, as
    // execute() does with its own parameter.
    std::optional<Task<>> work;
    const Overloaded handlers{
        [&](const C::StartCapture& start) {
            // Saves the preferences that came with this command before the run begins.
            store.persistPreferences();
            // Left empty when the command names no source, so that the store is told of no choice
            // of its own for this run.
            std::optional<CaptureEngine::Choice> own;
            if (const auto& chosen = start.source)
                own = {chosen->source, chosen->displayID, chosen->windowID, chosen->autofocus, chosen->area};
            store.start(start.action, own);
        },
        [&](const C::Pause&) { store.togglePause(); },
        [&](const C::RequestStop&) { store.requestStop(); },
        [&](const C::CancelStop&) { store.cancelStop(); },
        [&](const C::Stop&) {
            // Unlike RequestStop, this marks the run as cancelled and stops it without going
            // through a request.
            store.markActiveRunCancelled();
            store.stop();
        },
        [&](const C::CaptureNow&) { store.captureNow(); },
        [&](const C::RecoverSource&) { store.resumeAfterSourceChange(); },
        [&](const C::SetCaptureTarget& target) { store.setCaptureTarget(target.document, target.after); },

        [&](const C::CaptureWebsites& run) {
            // Options and concurrency both come from the sent snapshot, so the run uses the
            // settings that travelled with the command.
            store.captureWebsites(run.addresses, netprefs(run.addresses, sent.websiteRun), sent.websiteRun.concurrency);
        },
        [&](const C::RetryWebsites& run) {
            store.retryWebsites(run.addresses, netprefs(run.addresses, sent.websiteRun), sent.websiteRun.concurrency);
        },
        [&](const C::CancelWebsite& cancel) { store.cancelWebsite(cancel.address); },
        [&](const C::StopWebsites&) { store.stopWebsites(); },

        [&](const C::NewSession& session) { store.newSession(session.name, session.document); },
        [&](const C::SelectSession& session) { store.selectSession(session.id); },
        [&](const C::Rename& rename) { store.rename(rename.name); },
        [&](const C::RenameSession& rename) { store.renameSession(rename.id, rename.name); },
        [&](const C::DeleteSession& session) { store.deleteSession(session.id); },
        [&](const C::DeleteClicktrailWork& document) { store.deleteClicktrailWork(document.id); },
        [&](const C::EnforceHistoryLimit&) {
            store.persistPreferences();
            store.chooseHistoryLimit();
        },

        [&](const C::SelectFrame& frame) { store.selectedFrame = frame.id; },
        [&](const C::MoveFrame& move) { withFrame(move.id).move(move.offset); },
        [&](const C::PlaceFrame& place) { store.placeFrame(place.id, place.index); },
        [&](const C::DropFrame& drop) {
            // dropFrame() takes only the place to drop at; the frame itself is handed over through
            // this field.
            store.draggedFrameID = drop.id;
            store.dropFrame(drop.before);
        },
        [&](const C::DuplicateFrame& frame) { withFrame(frame.id).duplicateFrame(); },
        [&](const C::DeleteFrame& frame) { withFrame(frame.id).deleteFrame(); },
        [&](const C::EditFrame& edit) {
            // The edit names its own session and frame, so it reaches the frame it was made on
            // even if the selection has moved since. The session is set before the frame that
            // belongs to it.
            store.selectedSession = edit.session;
            withFrame(edit.frame).editFrame([&](CaptureFrame& frame) { edit.change.apply(frame); }, edit.typing);
        },
        [&](const C::Undo&) { store.undoEdit(); },
        [&](const C::Redo&) { store.redoEdit(); },

        [&](const C::CreateDocument& create) { work = store.createDocument(create.name, create.files, create.frames); },
        [&](const C::MakeDocument&) { store.makeDocumentFromCurrent(); },
        [&](const C::MakeDocumentFromSession& session) {
            store.selectedSession = session.id;
            store.makeDocumentFromCurrent();
        },
        [&](const C::ImportFiles& import) { work = store.importFiles(import.files); },
        [&](const C::ImportPages&) { work = store.importPages(); },
        [&](const C::AddHistoryFrames& add) { store.addHistoryFrames(store.framesWithIDs(add.frames)); },

        [&](const C::SavePreset& preset) { store.savePreset(preset.name); },
        [&](const C::RemovePreset& remove) {
            // An id that is no longer among the presets is passed over without an error.
            if (const CapturePreset* preset = findById(*store.presets, remove.id))
                store.removePreset(*preset);
        },
        [&](const C::SavePreferences&) { store.persistPreferences(); },
        [&](const C::SaveWebsiteRun&) { store.persistWebsiteRun(); },
        [&](const C::SaveClicktrailSettings&) { store.persistActionSettings(); },

        [&](const C::ChooseExportFolder&) { work = store.chooseExportFolder(); },
        [&](const C::OpenCaptureFolder&) { dependency<Desktop>().openFolder(store.root); },
        [&](const C::OpenDownloadFolder&) { work = openDownloadFolder(&store, sent.lastExportURL); },
        // This desktop has no settings page for permissions; the window explains them itself.
        [](const C::OpenPermission&) {},
        [&](const C::ClearError&) { store.error = std::nullopt; },
    };
    // The chosen handler runs to its end here, which is why the handlers may capture locals by
    // reference.
    command.value.visit(handlers);
    return work;
}

} // namespace lumagrid
