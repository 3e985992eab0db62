/*
 * Undoes and redoes frame edits with two stacks of whole-frame snapshots that all sessions share.
 * An edit works on a copy, is saved, and only then puts the earlier frame on the undo stack; undo
 * and redo move a snapshot across after a save of their own.
 */
#include "SessionStore.h"

#include <Flow/Clock.h>

namespace lumagrid {

// Counts the steps of all frames together, so the 101st pushes out the oldest, whichever frame it
// belongs to.
static constexpr qsizetype undoLimit = 100;
/// Seconds without a key after which typing on makes a new undo step.
static constexpr double typingPause = 1;

qsizetype SessionStore::lastEditOfSelection(const QList<FrameEdit>& stack) const
{
    // Searches from the newest end: with steps for A, B, A and B selected, it answers 1.
    for (qsizetype index = stack.size() - 1; index >= 0; --index)
        if (stack[index].sessionID == *selectedSession && stack[index].frame.id == *selectedFrame)
            return index;
    return -1;
}

bool SessionStore::replaceSelectedFrame(const CaptureFrame& replacement)
{
    // Both lookups below are dereferenced, so callers check `frame()` first.
    const QList<CaptureSession> before = *sessions;
    *editById(stamp(*selectedSession)->frames, *selectedFrame) = replacement;
    return persistOrRestore(before);
}

void SessionStore::editFrame(const std::function<void(CaptureFrame&)>& edit, const std::optional<QUuid>& typing)
{
    if (!frame())
        return;
    const FrameEdit before{current()->id, *frame()};
    CaptureFrame after = before.frame;
    edit(after);
    if (after == before.frame || !replaceSelectedFrame(after))
        return;
    const double now = dependency<Clock>().now();
    // Taking the old value out means that an edit without `typing` ends the stretch. Each key
    // renews the time: keys at 0, 0.6 and 1.4 s make one step, and one at 2.5 s starts another.
    const std::optional<Typing> previous = std::exchange(m_typing, std::nullopt);
    if (typing)
        m_typing = Typing{*typing, before.sessionID, before.frame.id, now};
    // The step that the first key made holds the text from before the typing; the keys after it only follow it.
    const bool followsOn = m_typing && previous && previous->stretch == m_typing->stretch
        && previous->sessionID == m_typing->sessionID && previous->frameID == m_typing->frameID
        && now - previous->at < typingPause && !m_undoStack.isEmpty();
    if (!followsOn) {
        m_undoStack.append(before);
        if (m_undoStack.size() > undoLimit)
            m_undoStack.removeFirst();
    }
    m_redoStack.clear();
}

void SessionStore::restoreEdit(bool undo)
{
    QList<FrameEdit>& source = undo ? m_undoStack : m_redoStack;
    const qsizetype index = lastEditOfSelection(source);
    if (index < 0 || !frame())
        return;
    m_typing.reset();
    const FrameEdit replaced{current()->id, *frame()};
    if (!replaceSelectedFrame(source.at(index).frame))
        return;
    // Removed only after the save succeeded, so a failed undo leaves both stacks as they were.
    source.removeAt(index);
    (undo ? m_redoStack : m_undoStack).append(replaced);
}

} // namespace lumagrid
