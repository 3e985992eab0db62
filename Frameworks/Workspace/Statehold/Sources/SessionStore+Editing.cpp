/*
 * Edits the session list and the selection: it creates, renames, reorders, duplicates and deletes
 * sessions and pages, and trims the history to its limit. Edits go through stamp where the
 * session's time of change should move, and are then persisted. Deletions follow a stricter order:
 * copy the list, edit it, save or restore it, and only then release the images, since a deleted
 * file could not be brought back with the list.
 */
#include "SessionStore.h"

#include "FrameFile.h"

#include <Flow/Background.h>

namespace lumagrid {

/// The identifier of the item at `index`, or of the last one before it.
template <class Item> static std::optional<QUuid> idNear(const QList<Item>& items, qsizetype index)
{
    // After the last of three pages is deleted, index 2 meets two items, and min(2, 1) picks the
    // new last page.
    return items.isEmpty() ? std::nullopt : std::optional(items[std::min(index, items.size() - 1)].id);
}

// Returns null for an unknown identifier, so callers that dereference the result check the session
// first. The pointer leads into the list and must not be kept across an insertion or removal
// there.
CaptureSession* SessionStore::stamp(const std::optional<QUuid>& id)
{
    CaptureSession* session = editById(sessions.edit(), id);
    if (session)
        session->updatedAt = Date::now();
    return session;
}

// Call this after the frames have left the session list, because that list decides which files are
// still shared. The paths are gathered here, so the background task does not read the sessions.
void SessionStore::releaseImages(const QList<CaptureFrame>& frames)
{
    QStringList paths;
    for (const CaptureFrame& frame : unsharedFiles(frames, *sessions))
        paths.append(fileURL(frame));
    m_tasks.startNow(background([paths] { std::ranges::for_each(paths, discardImage); }));
}

// Selects the first page and marks all pages for export; an unknown or empty identifier clears
// both.
void SessionStore::selectSession(const std::optional<QUuid>& id)
{
    selectedSession = id;
    const CaptureSession* session = current();
    selectedFrame = session ? idNear(session->frames, 0) : std::nullopt;
    exportSelection = session ? session->frameIDs() : QSet<QUuid>();
}

// Unlike selectSession, leaves no page selected and does not touch the export selection.
void SessionStore::selectFrontSession()
{
    selectedSession = idNear(*sessions, 0);
    selectedFrame = std::nullopt;
}

void SessionStore::newSession(const QString& name, bool document)
{
    if (running)
        return;
    sessions.edit().prepend({.name = name, .isDocument = document});
    selectSession(sessions->first().id);
    persist();
    // After the clock was set back, the new session counts as the oldest.
    enforceHistoryLimit(*selectedSession);
}

void SessionStore::renameSession(const QUuid& id, const QString& name)
{
    if (name.trimmed().isEmpty() || !findById(*sessions, id))
        return;
    stamp(id)->name = name.trimmed();
    persist();
}

void SessionStore::rename(const QString& name)
{
    if (!current() || name.trimmed().isEmpty())
        return;
    stamp(*selectedSession)->name = name;
    persist();
}

void SessionStore::move(qint64 offset)
{
    if (!current() || !*selectedFrame)
        return;
    stamp(*selectedSession)->moveFrame(**selectedFrame, offset);
    persist();
}

void SessionStore::placeFrame(const QUuid& id, qint64 index)
{
    const qsizetype from = current() ? indexById(current()->frames, id) : -1;
    if (from < 0)
        return;
    // `index` is the final position: 9 in a session of four pages becomes 3, and a negative one
    // becomes 0.
    const qsizetype to = std::clamp<qsizetype>(index, 0, current()->frames.size() - 1);
    if (to == from)
        return;
    selectedFrame = id;
    stamp(*selectedSession)->frames.move(from, to);
    persist();
}

bool SessionStore::dropFrame(const QUuid& before)
{
    if (!current())
        return false;
    const qsizetype from = indexById(current()->frames, draggedFrameID);
    const qsizetype target = indexById(current()->frames, before);
    if (from < 0 || target < 0 || from == target)
        return false;
    // Taking the page out shifts the later ones down. Dragging page 1 before page 4 therefore
    // moves it to 3, while dragging page 4 before page 1 moves it to 1.
    stamp(*selectedSession)->frames.move(from, from < target ? target - 1 : target);
    draggedFrameID.reset();
    persist();
    return true;
}

void SessionStore::duplicateFrame()
{
    if (!frame())
        return;
    // The copy keeps the file name, so both pages show one image file, and deleting one of them
    // must not discard it.
    CaptureFrame copy = *frame();
    copy.id = QUuid::createUuid();
    QList<CaptureFrame>& frames = stamp(*selectedSession)->frames;
    frames.insert(indexById(frames, *selectedFrame) + 1, copy);
    selectedFrame = copy.id;
    persist();
}

void SessionStore::deleteFrame()
{
    if (!frame())
        return;
    const QList<CaptureSession> before = *sessions;
    const qsizetype index = indexById(current()->frames, *selectedFrame);
    const CaptureFrame deleted = stamp(*selectedSession)->frames.takeAt(index);
    if (!persistOrRestore(before))
        return;
    exportSelection.edit().remove(deleted.id);
    releaseImages({deleted});
    // The index now belongs to the page that followed the deleted one, or is past the end, which
    // idNear handles.
    selectedFrame = idNear(current()->frames, index);
}

// The identifier is taken by value, as a reference into the session would dangle once that session
// is removed.
void SessionStore::deleteSession(QUuid id)
{
    const qsizetype index = indexById(*sessions, id);
    if (running || index < 0)
        return;
    const QList<CaptureSession> before = *sessions;
    sessions.edit().removeAt(index);
    if (!persistOrRestore(before))
        return;
    if (captureTargetDocument == id)
        setCaptureTarget(std::nullopt, std::nullopt);
    // The session has left the list, so its frames come from the copy.
    releaseImages(before[index].frames);
    selectFrontSession();
}

// Choosing a limit ends the hold that load may have set, and applies the limit at once.
void SessionStore::chooseHistoryLimit()
{
    m_historyLimitHeld = false;
    enforceHistoryLimit();
}

// Does nothing while the limit is held. The session being captured into and `spared` are passed as
// exceptions, so that a session just created or in use is not deleted.
void SessionStore::enforceHistoryLimit(std::optional<QUuid> spared)
{
    if (m_historyLimitHeld)
        return;
    const QList<CaptureSession> before = *sessions;
    // A retry may be capturing into an old session.
    const QList<CaptureSession> excess =
        sessionsBeyondLimit(before, preferences->maxSessions, {activeSessionID, spared});
    if (excess.isEmpty())
        return;

    sessions.edit().removeIf([&](const CaptureSession& session) { return findById(excess, session.id) != nullptr; });
    if (!persistOrRestore(before))
        return;
    if (findById(excess, *selectedSession)) {
        selectSession(idNear(*sessions, 0));
        // selectSession has just marked every page of the session it fell back to; the user chose
        // none of them for export.
        exportSelection.edit().clear();
    }
    QList<CaptureFrame> frames;
    for (const CaptureSession& session : std::as_const(excess))
        frames += session.frames;
    releaseImages(frames);
}

} // namespace lumagrid
