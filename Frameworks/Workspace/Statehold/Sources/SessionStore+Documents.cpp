/*
 * Fills documents, the sessions whose isDocument is true, with pages from image files, from
 * history frames, from a copy of the current session or from the frames of a run. Pages taken from
 * history or a run go through ownedCopy and get an image file of their own, while
 * makeDocumentFromCurrent keeps the file names and so shares the images with its source. A run's
 * pages go back to the document that setCaptureTarget remembered, once returnFramesToCaptureTarget
 * is called. Image files are released only after the session list no longer needs them.
 */
#include "SessionStore.h"

#include "FrameFile.h"
#include "ImportPlan.h"

#include <Desktop/Desktop.h>
#include <Flow/Background.h>
#include <Pixelkern/CaptureError.h>
#include <Storage/Files.h>

#include <QFileInfo>

namespace lumagrid {

/// Each of them may hold a quarter of a gigabyte of pixels.
static constexpr int pagesImportedAtOnce = 4;

// Keeps the order of `ids`, skips unknown ones and repeats a frame whose identifier is repeated.
// The pointers in the hash hold only while the session list is not edited, so the result is made
// of copies.
QList<CaptureFrame> SessionStore::framesWithIDs(const QList<QUuid>& ids) const
{
    QHash<QUuid, const CaptureFrame*> all;
    for (const CaptureSession& session : *sessions)
        for (const CaptureFrame& frame : session.frames)
            if (!all.contains(frame.id))
                all.insert(frame.id, &frame);
    QList<CaptureFrame> found;
    for (const QUuid& id : ids)
        if (const CaptureFrame* frame = all.value(id))
            found.append(*frame);
    return found;
}

// Throws before it links anything if the source image is gone. The copy keeps the suffix, so
// “a.jpg” becomes a new UUID with “.jpg”, and a name without a suffix gets “.png”.
CaptureFrame SessionStore::ownedCopy(const CaptureFrame& frame) const
{
    const QFileInfo source(fileURL(frame));
    if (!source.isFile())
        throw CaptureError::invalid("A source image is missing: " + frame.filename);
    CaptureFrame copy = frame;
    copy.id = QUuid::createUuid();
    copy.filename = uuidText(QUuid::createUuid()) + '.' + (source.suffix().isEmpty() ? "png" : source.suffix());
    linkFile(source.filePath(), fileURL(copy));
    return copy;
}

Task<> SessionStore::createDocument(QString name, QStringList files, QList<QUuid> frames)
{
    if (running) {
        error = "Finish capture before creating a Document.";
        co_return;
    }
    // Read before newSession, whose history limit may remove the sessions that hold these frames.
    const QList<CaptureFrame> historyFrames = framesWithIDs(frames);
    newSession(name, true);
    // The result is not looked at: the history frames are added even if the import fails.
    co_await attempt(importFiles(files));
    addHistoryFrames(historyFrames);
    selectSession(*selectedSession);
}

void SessionStore::makeDocumentFromCurrent()
{
    if (running || !current() || current()->isDocument == true)
        return;
    CaptureSession document = *current();
    document.id = QUuid::createUuid();
    document.isDocument = true;
    document.name += " Guide";
    document.createdAt = Date::now();
    // The copy must not inherit the source's own link to a document; the source gets its link to
    // this one below.
    document.documentID.reset();
    document.captureType.reset();
    for (CaptureFrame& page : document.frames)
        page.id = QUuid::createUuid();
    editById(sessions.edit(), *selectedSession)->documentID = document.id;
    sessions.edit().prepend(document);
    selectSession(document.id);
    persist();
}

// Reports trouble by throwing, so callers wrap it in attempt. Without a current session it creates
// a document first, even for an empty list.
Task<> SessionStore::importFiles(QStringList files)
{
    if (running)
        throw CaptureError::invalid("Finish capture before importing pages.");
    if (!current())
        newSession("Untitled Document", true);
    if (files.isEmpty())
        co_return;

    // Fixed before the first suspension, as the user may select another session while the files
    // are read.
    const QUuid target = current()->id;
    const ImportPlan plan = co_await background([files] { return ImportPlan::of(files); });
    QList<CaptureFrame> frames;
    for (const ImportPlan::Page& page : plan.pages)
        frames.append({.filename = FrameFile::newName(), .title = page.title, .source = page.source});
    // Captures by value, so that a write does not depend on the locals of this coroutine.
    const auto write = [frames, plan, root = root](qsizetype index, const std::stop_token& stop) {
        return FrameFile(frames[index].pathIn(root), plan.pages[index].image, stop);
    };
    Lookahead<FrameFile> writing(frames.size(), write, pagesImportedAtOnce);
    for (const CaptureFrame& frame : std::as_const(frames))
        co_await addFrame(target, frame, writing.next());
    // Thrown last, so that the pages the plan did obtain are already in the document.
    if (plan.failure)
        throw CaptureError::invalid(*plan.failure);
}

Task<> SessionStore::importPages()
{
    const FilePanel panel{.extensions = FilePanel::imageExtensions() << "pdf"};
    const QStringList files = co_await dependency<Desktop>().chooseFiles(panel);
    // Without this check, a cancelled panel could leave an empty “Untitled Document” behind.
    if (!files.isEmpty())
        co_await attempt(importFiles(files));
}

void SessionStore::addHistoryFrames(const QList<CaptureFrame>& frames)
{
    if (running || !current())
        return;
    // A missing image ends the loop but keeps the copies made so far: of A, B and C with B
    // missing, A alone is added.
    QList<CaptureFrame> copies;
    attempt([&] {
        for (const CaptureFrame& frame : frames)
            copies.append(ownedCopy(frame));
    });
    if (copies.isEmpty())
        return;
    stamp(*selectedSession)->frames += copies;
    for (const CaptureFrame& copy : std::as_const(copies))
        exportSelection.edit().insert(copy.id);
    selectedFrame = selectedFrame->value_or(copies.first().id);
    persist();
}

void SessionStore::setCaptureTarget(const std::optional<QUuid>& document, const std::optional<QUuid>& after)
{
    captureTargetDocument = document;
    captureTargetAnchor = document ? after : std::nullopt;
    if (document)
        finishedActionDocument = std::nullopt;
}

void SessionStore::returnFramesToCaptureTarget()
{
    // Both are taken out before the checks, so a target serves one return at most, even when
    // nothing is copied.
    const auto target = std::exchange(captureTargetDocument, std::nullopt);
    const auto anchor = std::exchange(captureTargetAnchor, std::nullopt);
    if (!findById(*sessions, target) || !active() || active()->id == target || active()->frames.isEmpty())
        return;
    const CaptureSession run = *active();
    QList<CaptureFrame> copies;
    const bool copied = attempt([&] {
        for (const CaptureFrame& frame : run.frames)
            copies.append(ownedCopy(frame));
    });
    // All or nothing: the files linked before the failure belong to no session and are released.
    if (!copied)
        return releaseImages(copies);

    if (run.isDocument == true)
        sessions.edit().removeAt(indexById(*sessions, run.id));
    // Looked up after the removal above, which may move the sessions in memory.
    QList<CaptureFrame>& pages = stamp(target)->frames;
    const qsizetype anchorIndex = indexById(pages, anchor);
    // With the anchor at index 2 the copies start at index 3; if the anchor is gone or was not
    // set, they go to the end.
    const qsizetype at = anchorIndex < 0 ? pages.size() : anchorIndex + 1;
    pages = pages.first(at) + copies + pages.sliced(at);
    selectSession(target);
    selectedFrame = copies.first().id;
    finishedActionDocument = target;
    // If saving failed, the history on disk may still name these images, so they stay.
    if (persist())
        releaseImages(run.frames);
}

} // namespace lumagrid
