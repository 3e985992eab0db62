#include "DeletionNote.h"

namespace lumagrid {

QString deletionNote(const QList<CaptureSession>& sessions, const QList<QUuid>& deleted)
{
    QList<CaptureFrame> frames;
    QList<CaptureSession> others;
    for (const CaptureSession& session : sessions) {
        if (deleted.contains(session.id))
            frames += session.frames;
        else
            others.append(session);
    }
    const qsizetype gone = unsharedFiles(frames, others).size();
    const qsizetype kept = unsharedFiles(frames, {}).size() - gone;
    const bool several = deleted.size() > 1;
    QStringList sentences;
    if (gone == 1)
        sentences << (several ? "Their screenshot is deleted." : "Its screenshot is deleted.");
    else if (gone > 1)
        sentences
            << QString(several ? "Their %1 screenshots are deleted." : "Its %1 screenshots are deleted.").arg(gone);
    if (kept == 1)
        sentences << "One screenshot stays, as another session or document uses it.";
    else if (kept > 1)
        sentences << QString("%1 screenshots stay, as other sessions or documents use them.").arg(kept);
    return sentences.join(' ');
}

QString pageDeletionNote(QList<CaptureSession> sessions, const QUuid& page)
{
    std::optional<CaptureFrame> deleted;
    for (CaptureSession& session : sessions)
        if (const qsizetype index = indexById(session.frames, page); index >= 0)
            deleted = session.frames.takeAt(index);
    if (!deleted || deleted->filename.isEmpty())
        return {};
    return unsharedFiles({*deleted}, sessions).isEmpty() ? "Its screenshot stays, as another page or session uses it."
                                                         : "Its screenshot is deleted.";
}

} // namespace lumagrid
