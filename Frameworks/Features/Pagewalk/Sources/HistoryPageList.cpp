/*
 * Shows sessions and the frames of expanded ones as one flat list of rows. `setValue` brings in
 * the sessions and the selection, `listRows` flattens them, and the item and paint methods find
 * their data again through the row's indexes. Ticking changes nothing here: it calls `m_toggle`,
 * and the boxes follow when `setValue` delivers another selection. Only the expanded state belongs
 * to the list itself.
 */
#include "HistoryPageList.h"

#include "PageThumbnail.h"

#include <Stylekit/DateText.h>
#include <Stylekit/Stylekit.h>

#include <QKeyEvent>
#include <QPainter>

namespace lumagrid {

using namespace WorkspaceTheme;

namespace {

constexpr int sessionIndent = 18;
constexpr int frameIndent = 46;

/// A rectangle of that size in the middle of the row's height.
QRect inRow(const QRect& row, int x, int width, int height)
{
    // A box 15 high in a row of 53 starts (53 - 15) / 2 = 19 below the row's top.
    return {x, row.y() + (row.height() - height) / 2, width, height};
}

QRect checkbox(const QRect& row, int indent)
{
    return inRow(row, indent, 15, 15);
}

QRect expander(const QRect& row)
{
    // Starts 42 before the right edge and is 24 wide, which leaves 18, the same margin as
    // `sessionIndent` on the left.
    return inRow(row, row.width() - 42, 24, 24);
}

} // namespace

HistoryPageList::HistoryPageList(std::function<void(QUuid, bool)> toggle)
    : ItemView(tr("Sessions"), {.radius = 0}), m_toggle(std::move(toggle))
{
    // Kept as a function so that the const `item` can hand it to a control. Expansion is stored by
    // id and therefore survives a new list of sessions.
    m_toggleExpanded = [this](QUuid session) {
        if (!m_expanded.remove(session))
            m_expanded.insert(session);
        listRows();
    };
}

void HistoryPageList::setValue(const QString& root, const QList<CaptureSession>& sessions,
                               const QList<QUuid>& selection)
{
    m_root = root;
    m_selection = selection;
    m_places.clear();
    // Stores the new sessions and compares the old ones with them. A change of the selection alone
    // keeps the rows and needs just the repaint below.
    if (std::exchange(m_sessions, sessions) != sessions)
        listRows();
    viewport()->update();
}

const QHash<QUuid, qsizetype>& HistoryPageList::places() const
{
    if (m_places.isEmpty())
        for (qsizetype place = m_selection.size(); place > 0; --place)
            m_places.insert(m_selection[place - 1], place);
    return m_places;
}

void HistoryPageList::listRows()
{
    m_rows.clear();
    for (qsizetype index = 0; index < m_sessions.size(); ++index) {
        const CaptureSession& session = m_sessions.at(index);
        m_rows.append({session.id, index});
        // The expanded test is part of the loop's condition, so a collapsed session adds no
        // frames. An expanded one with three frames gives four rows, with `frame` -1, 0, 1 and 2.
        for (qsizetype frame = 0; m_expanded.contains(session.id) && frame < session.frames.size(); ++frame)
            m_rows.append({session.frames[frame].id, index, frame});
    }
    setItems(m_rows);
}

qsizetype HistoryPageList::selectedCount(const CaptureSession& session) const
{
    return std::ranges::count_if(session.frames, [this](const auto& frame) { return places().contains(frame.id); });
}

int HistoryPageList::itemHeight(qsizetype index) const
{
    return m_rows[index].frame < 0 ? 53 : 38;
}

ItemView::Item HistoryPageList::item(qsizetype index, const QRect& rect) const
{
    const Row& row = m_rows[index];
    const CaptureSession& session = m_sessions[row.session];
    const bool whole = row.frame < 0;
    const QList<CaptureFrame> frames = whole ? session.frames : session.frames.mid(row.frame, 1);
    // A session counts as ticked only when all of its frames are chosen.
    const bool on = whole ? selectedCount(session) == frames.size() : places().contains(row.id);
    // Holds copies, because a call of `toggle` may bring a new selection while the loop is still
    // running. Only frames that share the row's old state are toggled: with one of three chosen,
    // the other two are added; with all three chosen, all are removed.
    const auto toggle = [toggle = m_toggle, places = places(), frames, on] {
        for (const CaptureFrame& frame : frames)
            if (places.contains(frame.id) == on)
                toggle(frame.id, !on);
    };
    const QString name = whole ? session.name : frames.first().title;
    Item item{.name = name, .click = toggle};
    item.controls.push_back({name, checkbox(rect, whole ? sessionIndent : frameIndent), toggle, on});
    if (whole)
        item.controls.push_back({tr("Show Frames"), expander(rect), std::bind_front(m_toggleExpanded, row.id)});
    return item;
}

void HistoryPageList::keyPressEvent(QKeyEvent* event)
{
    const Row* row = findById(m_rows, currentID());
    // Right opens a closed session and Left closes an open one. Any other key, and any key on a
    // frame's row, goes to the base class.
    if (row && row->frame < 0 && event->key() == (m_expanded.contains(row->id) ? Qt::Key_Left : Qt::Key_Right))
        m_toggleExpanded(row->id);
    else
        ItemView::keyPressEvent(event);
}

void HistoryPageList::paintItem(QPainter& painter, qsizetype index, const QRect& rect) const
{
    const Row& row = m_rows[index];
    const CaptureSession& session = m_sessions[row.session];
    painter.fillRect(rect, row.frame < 0 ? white : sidebar);
    if (isHovered(index))
        painter.fillRect(rect, withOpacity(ink, 0.03));
    if (row.frame < 0)
        paintSession(painter, session, rect);
    else
        paintFrame(painter, session.frames[row.frame], rect);
    // Draws the line under the last row of a session, which is the one followed by another session
    // or by nothing.
    if (index + 1 == count() || m_rows[index + 1].frame < 0)
        painter.fillRect(rect.x(), rect.bottom(), rect.width(), 1, border);
}

void HistoryPageList::paintSession(QPainter& painter, const CaptureSession& session, const QRect& rect) const
{
    const qsizetype chosen = selectedCount(session), all = session.frames.size();
    const QString date = dateTimeText(session.createdAt);
    const QRect text = inRow(rect, 107, rect.width() - 250, 15);
    WorkspaceCheckbox::paintBox(painter, checkbox(rect, sessionIndent), chosen == all);
    // Needs at least one frame. `HistoryPagePicker::sessions` drops the sessions that have none.
    PageThumbnail(session.frames.first().pathIn(m_root), {}, {.fill = canvas, .radius = 3})
        .paint(painter, inRow(rect, 43, 54, 34));
    paintText(painter, text.translated(0, -8), session.name, {.weight = QFont::Medium});
    paintText(painter, text.translated(0, 8), QString(all == 1 ? "%1 frame · %2" : "%1 frames · %2").arg(all).arg(date),
              {.size = 10, .color = muted});
    // The box cannot show a partial choice, so the count appears for one, such as "1 of 3".
    if (chosen > 0 && chosen < all)
        paintText(painter, rect.adjusted(0, 0, -52, 0), tr("%1 of %2").arg(chosen).arg(all),
                  {.size = 10, .color = muted, .alignment = Qt::AlignRight});
    paintSymbol(painter, expander(rect), m_expanded.contains(session.id) ? "chevron.up" : "chevron.down", 12);
}

void HistoryPageList::paintFrame(QPainter& painter, const CaptureFrame& frame, const QRect& rect) const
{
    // A frame that is not chosen gives 0, which cannot be mistaken for a place because places
    // start at 1.
    const qsizetype place = places().value(frame.id);
    WorkspaceCheckbox::paintBox(painter, checkbox(rect, frameIndent), place > 0);
    PageThumbnail(frame.pathIn(m_root), {}, {.fill = canvas, .radius = 3}).paint(painter, inRow(rect, 71, 44, 28));
    paintText(painter, rect.adjusted(125, 0, -60, 0), frame.title, {.size = 11});
    if (place > 0)
        paintText(painter, rect.adjusted(0, 0, -26, 0), QString::number(place),
                  {.size = 10, .weight = QFont::Medium, .color = muted, .alignment = Qt::AlignRight});
}

} // namespace lumagrid
