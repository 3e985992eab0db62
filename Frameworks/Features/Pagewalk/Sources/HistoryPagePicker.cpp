/*
 * Lays out the sheet around the list of sessions and refreshes it from a workspace and a
 * selection. The selection is not stored in this class: ticks go straight from the list to the
 * caller's `toggle`, and `setValue` then has to be called for the list, the count and the confirm
 * button to follow.
 */
#include "HistoryPagePicker.h"

#include "HistoryPageList.h"

namespace lumagrid {

HistoryPagePicker::HistoryPagePicker(std::function<void(QUuid, bool)> toggle, std::function<void()> confirm,
                                     std::function<void()> cancel)
    : Surface({WorkspaceTheme::white}), m_list(new HistoryPageList(std::move(toggle))),
      m_empty(ui::text(tr("No Capture History sessions yet."),
                       {.color = WorkspaceTheme::muted, .alignment = Qt::AlignHCenter})),
      m_count(ui::caption()),
      m_confirm(ui::button(tr("Add selected Frames"), std::move(confirm), WorkspaceButtonStyle(true)))
{
    auto* heading = ui::column({ui::text(tr("Add from Capture History"), {.size = 15, .weight = QFont::DemiBold}),
                                ui::caption(tr("Select Sessions, or expand a Session to choose Frames."))},
                               {.spacing = 4, .padding = 18});
    auto* footer =
        ui::row({ui::fill(m_count), ui::button(tr("Cancel"), std::move(cancel)), m_confirm}, {.padding = 14});
    // The list and the text for an empty history share the middle of the sheet, and `setValue`
    // shows just one of them.
    ui::column(this, {heading, ui::divider(), ui::fill(m_list), ui::fill(m_empty), ui::divider(), footer},
               {.spacing = 0});
    setFixedSize(600, 500);
}

void HistoryPagePicker::setValue(const WorkspaceSnapshot& workspace, const QList<QUuid>& selection)
{
    const QList<CaptureSession> listed = sessions(workspace);
    m_list->setValue(workspace.root, listed, selection);
    m_list->setVisible(!listed.isEmpty());
    m_empty->setVisible(listed.isEmpty());
    m_count->setText(
        (selection.size() == 1 ? tr("%1 frame selected") : tr("%1 frames selected")).arg(selection.size()));
    // Nothing can be confirmed until a frame is chosen.
    m_confirm->setEnabled(!selection.isEmpty());
}

QList<CaptureSession> HistoryPagePicker::sessions(const WorkspaceSnapshot& workspace)
{
    // The first session is left out during a run, as it belongs to the capture that is not
    // finished: of three sessions, the last two are listed. An empty list stays empty.
    QList<CaptureSession> listed = workspace.sessions.mid(workspace.run.running ? 1 : 0);
    // Dropping sessions without frames also keeps `HistoryPageList` from asking one for its first
    // frame.
    listed.removeIf(
        [](const CaptureSession& session) { return session.isDocument == true || session.frames.isEmpty(); });
    return listed;
}

} // namespace lumagrid
