#pragma once

#include <Flow/Promise.h>

#include <QString>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QUuid& id, std::ostream* out);
QT_END_NAMESPACE

namespace lumagrid {

/// Runs everything that has been posted, and what that posts in turn.
void settle();

/// Runs the event loop until `condition` holds; false when it does not within `seconds`.
[[nodiscard]] bool eventually(const std::function<bool()>& condition, double seconds = 30);

namespace detail {
template <class T> Task<> settleWith(Task<T> task, Outcome<T>* outcome)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            outcome->return_value(co_await task);
    } catch (...) {
        outcome->failure = std::current_exception();
    }
}
} // namespace detail

/// A task under test: started at once, and looked at, cancelled or waited for later.
template <class T> class Running {
public:
    explicit Running(Task<T> task) : m_handle(m_scope.startNow(detail::settleWith(std::move(task), &m_outcome))) {}

    bool isDone() const { return !m_handle.isRunning(); }
    void cancel() const { m_handle.cancel(); }
    /// Waits for the end, and returns or throws what the task did.
    T result()
    {
        if (!eventually([this] { return isDone(); }, 120))
            throw std::logic_error("The task never ended.");
        return m_outcome.take();
    }

private:
    detail::Outcome<T> m_outcome;
    TaskScope m_scope;
    TaskHandle m_handle;
};

/// Runs a task to its end.
template <class T> T await(Task<T> task)
{
    return Running<T>(std::move(task)).result();
}

/// The message of the failure that `work` throws; empty when it throws none.
QString failureOf(const std::function<void()>& work);

/// The standard output of a program, which must succeed. The event loop runs meanwhile.
QByteArray outputOf(const QString& program, const QStringList& arguments);

/// Everything in a folder, hidden files included, sorted, but the lock by which a program claims a data folder.
QStringList filesIn(const QString& folder);

} // namespace lumagrid
