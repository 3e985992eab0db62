/*
 * Shows the sessions that match the search, a page at a time, under day titles. setSessions keeps
 * the whole result, hands the first visibleLimit ids to ItemView and notes where each day begins;
 * the other methods look a row up by its index in that result. Painting the last row sends
 * LoadMore, and the longer page arrives through setSessions again.
 */
#include "HistorySessionList.h"

#include "HistorySessionRow.h"

#include <Flow/Clock.h>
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
{
    m_days.start(followDays());
}

void HistorySessionList::setSessions(const QList<CaptureSession>& matching)
{
    m_matching = matching;
    // Cuts only the end, so row n of the view is still matching[n].
    const QList<QUuid> shown = idsOf(matching).mid(0, m_store->visibleLimit);
    // Finding a local day is slow, so it is done once for each: the sessions come newest first.
    m_dayTitles.clear();
    Date dayStart;
    for (qsizetype index = 0; index < shown.size(); ++index) {
        // With dayStart at midnight today, a session from 09:00 today is passed over and one from
        // 23:50 yesterday starts a new title. This holds only while the list is sorted newest
        // first.
        if (index > 0 && matching[index].createdAt >= dayStart)
            continue;
        const QDate day = matching[index].createdAt.toDateTime().date();
        dayStart = Date::from(day.startOfDay());
        m_dayTitles.insert(index, title(day));
    }
    setItems(shown);
    // A new query starts at the top, while a longer page or a changed session keeps the scroll
    // position.
    if (std::exchange(m_query, m_store->query) != m_store->query)
        verticalScrollBar()->setValue(0);
}

static QDateTime localNow()
{
    return dependency<Clock>().date().toLocalTime();
}

QString HistorySessionList::title(QDate day)
{
    // A day in the future gives a negative age and is shown as a plain date.
    const qint64 age = day.daysTo(localNow().date());
    if (age == 0)
        return tr("Today");
    return age == 1 ? tr("Yesterday") : dayText(day);
}

void HistorySessionList::paintItem(QPainter& painter, qsizetype index, const QRect& rect) const
{
    HistorySessionRow{m_matching[index], m_store->workspace()}.paint(painter, rect, isHovered(index));
}

ItemView::Item HistorySessionList::item(qsizetype index, const QRect&) const
{
    const HistorySessionRow row{m_matching[index], m_store->workspace()};
    const QString status = localized(rawValue(HistorySession::status(row.session, row.workspace)));
    // The title before the first one beyond the row is that of its day: with titles at 0 and 4,
    // row 2 takes the one at 0. Row 0 always has a title, so there is one to step back to.
    return {.name = HistorySession::sourceLabel(row.session),
            .help = QStringList{std::prev(m_dayTitles.upperBound(index)).value(), row.summary(), status}.join(" · "),
            .selected = row.isSelected(),
            .click = m_store.sender(RewindlogFeature::SelectSession{row.session.id})};
}

Task<> HistorySessionList::followDays()
{
    // "Today" becomes "Yesterday" at midnight, also in a window that nothing else has changed since.
    for (;;) {
        const QDateTime now = localNow();
        // Measured to the real start of the next day, so days of 23 or 25 hours come out right.
        // The extra second makes sure that the date has changed on waking: at 23:00 it sleeps 3601
        // seconds.
        co_await sleepFor(double(now.msecsTo(now.date().addDays(1).startOfDay())) / 1000 + 1);
        setSessions(m_matching);
    }
}

void HistorySessionList::paintEvent(QPaintEvent* event)
{
    ItemView::paintEvent(event);
    // Put off until painting is over, because the message can change the very list being painted.
    // Once all matches are shown, no more are asked for.
    QTimer::singleShot(0, this, [this] {
        if (visibleRange().second == count() && count() < m_matching.size())
            m_store.send(RewindlogFeature::LoadMore{});
    });
}

} // namespace lumagrid
