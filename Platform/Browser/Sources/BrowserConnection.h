#pragma once

#include "BrowserProcess.h"
#include "ContentFilter.h"

#include <Flow/Promise.h>

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <deque>

namespace lumagrid {

/// The DevTools protocol spoken with one browser process, which ends some time after its last page.
class BrowserConnection {
public:
    /// The side of a page that hears from the browser.
    class Listener {
    public:
        /// `session` is the one of the page or of one of its frames that told of the event.
        virtual void handle(const QString& event, const QJsonObject& parameters, const QString& session) = 0;
        virtual void fail(std::exception_ptr failure) = 0;
        /// A request for `url` of an element in `frame` was refused.
        virtual void blocked(const QString& session, const QString& frame, const QString& url) = 0;

    protected:
        ~Listener() = default;
    };

    /// How many seconds the browser gets for anything that it is asked.
    static constexpr double timeLimit = 30;
    static constexpr qint64 unsentLimit = 32 << 20;

    /// Every request of this browser's pages is decided by `filter`, when there is one.
    BrowserConnection(const QStringList& extraArguments, std::shared_ptr<const ContentFilter> filter);

    bool isOpen() const { return !m_failure; }
    /// Ends the browser, and fails every call and page with `reason`.
    void close(const QString& reason);

    /// Throws `Error` when the browser refuses and `TimeoutError` when it does not answer. An empty `session` means
    /// the browser itself.
    Task<QJsonObject> call(QString method, QJsonObject parameters = {}, QString session = {});
    /// A call whose answer does not matter. A page whose messages that the browser has not taken in yet would pass
    /// `unsentLimit` fails instead, and so does each later call of its own: a page that floods the browser costs no
    /// more than itself.
    void send(const QString& method, const QJsonObject& parameters = {}, const QString& session = {});
    /// Fails the calls that still wait in `session`.
    void failCalls(const QString& session, const std::exception_ptr& failure);

    /// Adds a page, or a session that it has got since: its own, or one of a frame in another process.
    void setListener(Listener* listener, const QString& session);
    /// Makes `frame` known as the main frame of a page, whose own document is never blocked.
    void addMainFrame(const QString& frame, const QString& session);
    /// The frames whose documents run in `session`, as far as blocking has needed to know them.
    QStringList framesIn(const QString& session) const;
    void removeSession(const QString& session);
    void removeListener(Listener* listener);

private:
    struct Call {
        QString session;
        Promise<QByteArray> answer;
    };

    /// What the requests of a frame are judged by.
    struct Frame {
        /// The session in which the frame's document runs.
        QString session;
        QString parent;
        QString url;
    };

    bool write(const QString& method, const QJsonObject& parameters, const QString& session);
    void receive(QByteArray message);
    void take(qint64 bytes);
    void noteFrame(const QString& event, const QJsonObject& parameters, const QString& session);
    void decideOnRequest(const QJsonObject& paused);
    Task<> closeWhenIdle();

    std::shared_ptr<const ContentFilter> m_filter;
    QHash<QString, Frame> m_frames;
    qint64 m_lastCall = 0;
    QHash<qint64, Call> m_calls;
    QMultiHash<Listener*, QString> m_listeners;
    /// Each message on its way to the browser, with the page that sent it (none for the browser's own) and how many of
    /// its bytes are still to go, in the order written.
    std::deque<std::pair<Listener*, qint64>> m_unsent;
    QHash<Listener*, qint64> m_unsentBytes;
    QSet<Listener*> m_flooding;
    std::exception_ptr m_failure;
    BrowserProcess m_process;
    TaskHandle m_idleTimer;
    TaskScope m_tasks;
};

} // namespace lumagrid
