/*
 * Paints one entry of the session list, with a picture, name, status badge and summary, straight
 * from the session and workspace it refers to. It holds references only, so it must not outlive
 * them.
 */
#include "HistorySessionRow.h"

#include "HistoryStatusBadge.h"

#include <Stylekit/DateText.h>
#include <Stylekit/Stylekit.h>
#include <Stylekit/Thumbnail.h>

namespace lumagrid {

using namespace WorkspaceTheme;

QString HistorySessionRow::summary() const
{
    return tr(session.frames.size() == 1 ? "%1 · %2 · %3 frame" : "%1 · %2 · %3 frames")
        .arg(localized(HistorySession::captureType(session)), timeText(session.createdAt),
             QString::number(session.frames.size()));
}

void HistorySessionRow::paint(QPainter& painter, const QRect& rect, bool hovered) const
{
    if (isSelected() || hovered)
        RoundedBox{.fill = withOpacity(selection, isSelected() ? 1 : 0.5), .radius = 6}.paint(painter, rect);
    // 8 above, 36 of picture and 8 below make up the row's height of 52.
    const QRect picture(rect.topLeft() + QPoint(8, 8), QSize(54, 36));
    // The first frame stands for the session. The check is needed because first() must not be
    // called on an empty list.
    const QString path = session.frames.isEmpty() ? QString() : workspace.fileURL(session.frames.first());
    Thumbnail{.path = path, .fills = true, .box = {white, border, 4}}.paint(painter, picture);

    // The badge shares the first line only: beside both, it would hide the number of frames.
    const QRect line(QPoint(picture.right() + 11, picture.top() + 2), QPoint(rect.right() - 8, picture.top() + 17));
    const auto status = HistorySession::status(session, workspace);
    QRect badge({}, HistoryStatusBadge::sizeOf(status));
    // This centres the badge vertically; the next line then moves it sideways only.
    badge.moveCenter(line.center());
    badge.moveRight(line.right());
    HistoryStatusBadge::paint(painter, badge, status);
    paintText(painter, line.adjusted(0, 0, -badge.width() - 6, 0), HistorySession::sourceLabel(session),
              {.weight = QFont::Medium});
    // No badge is in the way here, so the summary runs 6 further to the right than the first line.
    paintText(painter, line.translated(0, 17).adjusted(0, 0, 6, 0), summary(),
              {.size = 10, .color = muted, .elide = Qt::ElideMiddle});
}

} // namespace lumagrid
