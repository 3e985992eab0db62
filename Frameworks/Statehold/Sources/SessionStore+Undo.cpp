#include "SessionStore.h"

namespace lumagrid {

static constexpr qsizetype undoLimit = 100;

qsizetype SessionStore::lastEditOfSelection(const QList<FrameEdit>& stack) const
{
    for (qsizetype index = stack.size() - 1; index >= 0; --index)
        if (stack[index].sessionID == *selectedSession && stack[index].frame.id == *selectedFrame)
            return index;
    return -1;
}

bool SessionStore::replaceSelectedFrame(const CaptureFrame& replacement)
{
    const QList<CaptureSession> before = *sessions;
    *editById(stamp(*selectedSession)->frames, *selectedFrame) = replacement;
    return persistOrRestore(before);
}

void SessionStore::editFrame(const std::function<void(CaptureFrame&)>& edit)
{
    if (!frame())
        return;
    const FrameEdit before{current()->id, *frame()};
    CaptureFrame after = before.frame;
    edit(after);
    if (after == before.frame || !replaceSelectedFrame(after))
        return;
    m_undoStack.append(before);
    if (m_undoStack.size() > undoLimit)
        m_undoStack.removeFirst();
    m_redoStack.clear();
}

void SessionStore::restoreEdit(bool undo)
{
    QList<FrameEdit>& source = undo ? m_undoStack : m_redoStack;
    const qsizetype index = lastEditOfSelection(source);
    if (index < 0 || !frame())
        return;
    const FrameEdit replaced{current()->id, *frame()};
    if (!replaceSelectedFrame(source.at(index).frame))
        return;
    source.removeAt(index);
    (undo ? m_redoStack : m_undoStack).append(replaced);
}

} // namespace lumagrid
