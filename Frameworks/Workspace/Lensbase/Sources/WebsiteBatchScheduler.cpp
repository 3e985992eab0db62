/*
 * Moves addresses from a queue into running tasks, up to the limit at once, and reports each state
 * change through a callback. start(), retry() and stop() edit the queue or the tasks and then call
 * pump(), the one place that starts tasks and reports that all is settled. A finishing run() calls
 * pump() as well, so each end makes room for the next address.
 */
#include "WebsiteBatchScheduler.h"

namespace lumagrid {

using enum WebsiteURLState::Kind;

WebsiteBatchScheduler::WebsiteBatchScheduler(qint64 limit, Perform perform, Changed changed,
                                             std::function<void()> settled)
    : m_limit(SavedWebsiteRun::clampedConcurrency(limit)), m_perform(std::move(perform)), m_changed(std::move(changed)),
      m_settled(std::move(settled))
{}

void WebsiteBatchScheduler::start(const QStringList& addresses)
{
    m_stoppedByUser = false;
    for (const QString& address : addresses) {
        if (!m_states.contains(address))
            m_order.append(address);
        else if (m_states.value(address).isActive())
            continue;
        m_queue.append(address);
        setState(address, {pending});
    }
    // With work outstanding a report is owed again; a call that leaves nothing to do, as with an
    // empty list, stays silent.
    m_settledReported = isSettled();
    pump();
}

void WebsiteBatchScheduler::cancel(const QString& address)
{
    if (m_queue.removeOne(address)) {
        setState(address, {cancelled});
        // Nothing ran here that could call pump() at its end, and this may have been the last
        // address outstanding.
        pump();
    } else {
        requestCancel(address);
    }
}

bool WebsiteBatchScheduler::retry(const QString& address)
{
    if (!m_states.value(address).canRetry())
        return false;
    m_stoppedByUser = m_settledReported = false;
    m_queue.append(address);
    setState(address, {retryPending});
    pump();
    return true;
}

void WebsiteBatchScheduler::stop()
{
    m_stoppedByUser = true;
    for (const QString& address : std::exchange(m_queue, {}))
        setState(address, {cancelled});
    for (const QString& address : m_tasks.keys())
        requestCancel(address);
    pump();
}

void WebsiteBatchScheduler::setState(const QString& address, const WebsiteURLState& state)
{
    m_states.insert(address, state);
    m_changed(address, state);
}

void WebsiteBatchScheduler::requestCancel(const QString& address)
{
    if (m_states.value(address).kind != capturing)
        return;
    m_tasks.value(address).cancel();
    setState(address, {cancelRequested});
}

void WebsiteBatchScheduler::pump()
{
    while (!m_stoppedByUser && activeCount() < m_limit && !m_queue.isEmpty()) {
        const QString address = m_queue.takeFirst();
        m_tasks.insert(address, m_scope.start(run(address)));
        setState(address, {capturing});
    }
    // The flag is set before the callback is called, so a pump() from within it does not report
    // twice.
    if (isSettled() && !std::exchange(m_settledReported, true))
        m_settled();
}

Task<> WebsiteBatchScheduler::run(QString address)
{
    // Stays cancelled for a CancellationError, and for any other std::exception thrown once the
    // task has been cancelled.
    WebsiteURLState result{cancelled};
    try {
        co_await m_perform(address);
        result = {complete};
    } catch (const CancellationError&) {
    } catch (const std::exception& error) {
        if (!isCancelled())
            result = {failed, error.what()};
    }
    // Frees the slot before pump() counts the tasks, or the next address would find it still
    // taken.
    m_tasks.remove(address);
    setState(address, result);
    pump();
}

} // namespace lumagrid
