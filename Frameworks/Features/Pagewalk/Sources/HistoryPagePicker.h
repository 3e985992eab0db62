#pragma once

#include <Contracts/WorkspaceSnapshot.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

class HistoryPageList;

/// The content of the sheet in which frames of earlier captures are picked as pages. Its caller keeps the selection.
class HistoryPagePicker : public Surface {
public:
    HistoryPagePicker(std::function<void(QUuid, bool)> toggle, std::function<void()> confirm,
                      std::function<void()> cancel);
    /// `selection` is in the order in which the frames were picked.
    void setValue(const WorkspaceSnapshot& workspace, const QList<QUuid>& selection);

    /// Those that it lists: the finished captures that have frames.
    static QList<CaptureSession> sessions(const WorkspaceSnapshot& workspace);

private:
    HistoryPageList* m_list;
    Label* m_empty;
    Label* m_count;
    Button* m_confirm;
};

} // namespace lumagrid
