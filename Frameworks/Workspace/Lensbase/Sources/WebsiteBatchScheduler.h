#pragma once

#include <Flow/Task.h>
#include <Pixelkern/SavedWebsiteRun.h>

namespace lumagrid {

/// Runs the captures of a list of addresses, a bounded number at once, and keeps the state of each. Dropping it ends
/// the running captures without a report.
class WebsiteBatchScheduler {
public:
    using Perform = std::function<Task<>(QString address)>;
    using Changed = std::function<void(const QString& address, const WebsiteURLState& state)>;

    /// `settled` is called once each time that nothing is left queued or running.
    WebsiteBatchScheduler(qint64 limit, Perform perform, Changed changed, std::function<void()> settled);

    /// Queues those of the addresses that are neither queued nor running.
    void start(const QStringList& addresses);
    void cancel(const QString& address);
    /// Queues a failed or cancelled address again, last; false for any other.
    bool retry(const QString& address);
    /// Cancels everything; nothing more begins until `start` or `retry`.
    void stop();

    const QHash<QString, WebsiteURLState>& states() const { return m_states; }
    /// Every address, in the order in which it was first started.
    const QStringList& order() const { return m_order; }
    bool stoppedByUser() const { return m_stoppedByUser; }
    qint64 limit() const { return m_limit; }
    bool isSettled() const { return m_queue.isEmpty() && m_tasks.isEmpty(); }
    qsizetype activeCount() const { return m_tasks.size(); }

private:
    void setState(const QString& address, const WebsiteURLState& state);
    void requestCancel(const QString& address);
    void pump();
    Task<> run(QString address);

    qint64 m_limit;
    Perform m_perform;
    Changed m_changed;
    std::function<void()> m_settled;
    QHash<QString, WebsiteURLState> m_states;
    QStringList m_order;
    QStringList m_queue;
    QHash<QString, TaskHandle> m_tasks;
    bool m_stoppedByUser = false;
    bool m_settledReported = true;
    TaskScope m_scope;
};

} // namespace lumagrid
