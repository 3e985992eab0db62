#pragma once

#include "Promise.h"

#include <QtGlobal>

#include <deque>
#include <stop_token>

namespace lumagrid {

/// How many jobs run at once.
int workerCount();
/// Blocks until no job runs; for the end of the program or of a test.
void waitForWorkers();
/// How many jobs have been started so far.
quint64 startedJobCount();
/// The memory that this process holds now, in bytes.
qint64 residentBytes();
/// Drops a reference on a worker, for an object that takes a while to end.
void releaseOnWorker(std::shared_ptr<void> object);

namespace detail {
void runOnWorker(std::function<void()> work);

auto callWithStopToken(auto& work, const std::stop_token& token)
{
    if constexpr (requires { work(token); })
        return work(token);
    else
        return work();
}
} // namespace detail

/// Work that has begun on a worker thread. Dropping the job skips the work, or asks it to stop if it takes a
/// `std::stop_token`. The work may outlive its owner, so it must capture values only.
template <class T> class Job {
public:
    template <class Work> explicit Job(Work work)
    {
        detail::runOnWorker([work = std::move(work), result = m_result, token = m_stop.get_token()]() mutable {
            try {
                if (token.stop_requested())
                    throw CancellationError();
                if constexpr (std::is_void_v<T>) {
                    detail::callWithStopToken(work, token);
                    result.resolve();
                } else {
                    result.resolve(detail::callWithStopToken(work, token));
                }
            } catch (...) {
                result.reject(std::current_exception());
            }
        });
    }
    Job(Job&&) = default;
    ~Job() { m_stop.request_stop(); }

    Task<T> wait() const { return m_result.wait(); }

private:
    Promise<T> m_result;
    std::stop_source m_stop;
};

/// Runs `work` as a `Job` and awaits its result. Cancelling ends the wait at once.
template <class Work, class T = decltype(detail::callWithStopToken(std::declval<Work&>(), {}))>
Task<T> background(Work work)
{
    checkCancellation();
    const Job<T> job(std::move(work));
    co_return co_await job.wait();
}

/// Computes the items 0 to `count` - 1 on the workers, at most `depth` ahead of the reader, who gets them in order.
/// With a `weight`, an item also weighs that many bytes from the start of its work until the reader asks for the one
/// after it, and no work starts that would bring the weight in flight above `budget`, unless nothing is in flight.
template <class T> class Lookahead {
public:
    using Work = std::function<T(qsizetype index, std::stop_token)>;
    using Weight = std::function<qint64(qsizetype index)>;

    Lookahead(qsizetype count, Work work, int depth = workerCount(), Weight weight = {}, qint64 budget = 0)
        : m_count(count), m_depth(size_t(qMax(depth, 1))), m_work(std::move(work)), m_weight(std::move(weight)),
          m_budget(budget)
    {}

    /// The next item, or the failure of its work. Call it at most `count` times.
    Task<T> next()
    {
        m_inFlight -= std::exchange(m_handedOut, 0);
        while (m_started < m_count && m_jobs.size() < m_depth) {
            const qint64 weight = m_weight ? m_weight(m_started) : 0;
            if (!m_jobs.empty() && m_inFlight + weight > m_budget)
                break;
            m_inFlight += weight;
            m_jobs.push_back({Job<T>(std::bind_front(m_work, m_started++)), weight});
        }
        const auto [job, weight] = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_handedOut = weight;
        co_return co_await job.wait();
    }

private:
    struct Started {
        Job<T> job;
        qint64 weight;
    };

    qsizetype m_count;
    qsizetype m_started = 0;
    size_t m_depth;
    Work m_work;
    Weight m_weight;
    qint64 m_budget;
    qint64 m_inFlight = 0;
    qint64 m_handedOut = 0;
    std::deque<Started> m_jobs;
};

} // namespace lumagrid
