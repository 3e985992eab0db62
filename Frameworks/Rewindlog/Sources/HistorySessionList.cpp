#include "HistorySessionList.h"

#include "HistorySessionRow.h"

#include <Stylekit/DateText.h>
#include <Stylekit/Localization.h>

#include <QScrollBar>
#include <QTimer>

namespace lumagrid {

HistorySessionList::HistorySessionList(const StoreOf<RewindlogFeature>& store)
    : ItemView(tr("Sessions"),
               {.height = HistorySessionRow::height,
                .spacing = 2,
                .padding = {6, 0, 6, 10},
                .radius = 6,
                .selectsOnMove = true}),
      m_store(store)
{}

void HistorySessionList::setSessions(const QList<CaptureSession>& matching)
{
    m_matching = matching;
    setItems(idsOf(matching).mid(0, m_store->visibleLimit));
    if (std::exchange(m_query, m_store->query) != m_store->query)
        verticalScrollBar()->setValue(0);
}

QString HistorySessionList::title(QDate day)
{
    const qint64 age = day.daysTo(Date::now().toDateTime().date());
    if (age == 0)
        return tr("Today");
    return age == 1 ? tr("Yesterday") : dayText(day);
}

QString HistorySessionList::sectionTitle(qsizetype index) const
{
    const auto dayOf = [&](qsizetype row) { return m_matching[row].createdAt.toDateTime().date(); };
    return index > 0 && dayOf(index) == dayOf(index - 1) ? QString() : title(dayOf(index));
}

void HistorySessionList::paintItem(QPainter& painter, qsizetype index, const QRect& rect) const
{
    HistorySessionRow{m_matching[index], m_store->workspace()}.paint(painter, rect, isHovered(index));
}

ItemView::Item HistorySessionList::item(qsizetype index, const QRect&) const
{
    const HistorySessionRow row{m_matching[index], m_store->workspace()};
    const QString status = localized(rawValue(HistorySession::status(row.session, row.workspace)));
    return {.name = HistorySession::sourceLabel(row.session),
            .help = QStringList{title(row.session.createdAt.toDateTime().date()), row.summary(), status}.join(" · "),
            .selected = row.isSelected(),
            .click = m_store.sender(RewindlogFeature::SelectSession{row.session.id})};
}

void HistorySessionList::paintEvent(QPaintEvent* event)
{
    ItemView::paintEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (visibleRange().second == count() && count() < m_matching.size())
            m_store.send(RewindlogFeature::LoadMore{});
    });
}

} // namespace lumagrid
