/*
 * Answers questions about frames and sessions without touching the disk: where a frame's focus
 * lies, which names count as images, which files no other session needs and which sessions exceed
 * the history limit. Callers get copies in lists and do any deleting themselves. pathIn relies on
 * isImageName, and isClicktrailWork on the name prefix that clicktrailName writes.
 */
#include "CaptureSession.h"

#include <Storage/Files.h>
#include <Storage/Leftovers.h>

#include <map>

namespace lumagrid {

std::optional<FramePoint> CaptureFrame::focusPoint() const
{
    if (actionPoint)
        return actionPoint;
    for (const Mark& mark : marks)
        if (mark.kind == Mark::Kind::clickMarker)
            return FramePoint{mark.x + mark.width / 2, mark.y + mark.height / 2};
    return std::nullopt;
}

bool CaptureFrame::isImageName(const QString& name)
{
    // The folder's records and the desktop's sharing permission have none of these extensions, nor have the copies of
    // them kept aside. A file's copy while it is written has a temporary name, and only its writer touches it.
    static const QStringList extensions{"png", "jpg", "jpeg", "webp", "gif", "bmp", "tif", "tiff"};
    // A dot at position 0 is refused, so `.png` is no image name while `a.PNG` is one. Without a
    // dot the value is -1 and sliced is not reached.
    const qsizetype dot = name.lastIndexOf('.');
    return isPlainFileName(name) && dot > 0 && extensions.contains(name.sliced(dot + 1).toLower())
        && !Leftovers::isTemporaryName(name);
}

QString CaptureFrame::pathIn(const QString& root) const
{
    return isImageName(filename) ? root + '/' + filename : QString();
}

QSet<QUuid> CaptureSession::frameIDs() const
{
    QSet<QUuid> ids;
    ids.reserve(frames.size());
    for (const CaptureFrame& frame : frames)
        ids.insert(frame.id);
    return ids;
}

QList<CaptureFrame> unsharedFiles(const QList<CaptureFrame>& frames, const QList<CaptureSession>& others)
{
    QSet<QString> unused;
    for (const CaptureFrame& frame : frames)
        unused.insert(frame.filename);
    for (const CaptureSession& session : others)
        for (const CaptureFrame& frame : session.frames)
            unused.remove(frame.filename);
    QList<CaptureFrame> files;
    // remove succeeds only once for a name, so frames sharing a file yield just the first of them.
    for (const CaptureFrame& frame : frames)
        if (unused.remove(frame.filename))
            files.append(frame);
    return files;
}

QList<CaptureSession> sessionsBeyondLimit(const QList<CaptureSession>& sessions, qint64 limit,
                                          const QList<std::optional<QUuid>>& spared)
{
    constexpr qint64 largestLimit = 500;
    // A multimap keeps sessions created at the same instant, where a map would drop all but one.
    std::multimap<Date, const CaptureSession*, std::greater<>> newestFirst;
    for (const CaptureSession& session : sessions)
        if (session.isDocument != true)
            newestFirst.emplace(session.createdAt, &session);
    // A limit of 0 or less still leaves room for one session.
    qint64 room = std::clamp<qint64>(limit, 1, largestLimit);
    QList<CaptureSession> excess;
    // Room is used up before `spared` is consulted, so spared sessions count. With a limit of 2 it
    // runs 1, 0, -1, and the third session is the first excess one.
    for (const auto& [createdAt, session] : newestFirst)
        if (--room < 0 && !spared.contains(session->id))
            excess.append(*session);
    return excess;
}

bool CaptureSession::isClicktrailWork() const
{
    // The name decides only when no origin is stored; a different origin rules the document out
    // whatever its name.
    return isDocument == true && (origin ? *origin == clicktrailOrigin : name.startsWith(clicktrail));
}

QString CaptureSession::clicktrailName(Date at)
{
    return "Action Capture " + at.toDateTime().toString("yyyy-MM-dd HH.mm.ss");
}

} // namespace lumagrid
