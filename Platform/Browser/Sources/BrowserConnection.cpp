#include "BrowserConnection.h"

#include <Flow/Background.h>
#include <Flow/Clock.h>
#include <Storage/Error.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QUrl>

namespace lumagrid {

namespace {

constexpr double idleSeconds = 15;
constexpr qsizetype largeAnswer = 100'000;
constexpr auto floodingSentence = "The page sent the browser more than it could take in, and was closed.";

QJsonObject resultOf(const QByteArray& answer)
{
    const QJsonDocument message = QJsonDocument::fromJson(answer);
    if (!message["result"].isObject())
        throw Error(QString("The browser reported a problem: %1.").arg(message["error"]["message"].toString()));
    return message["result"].toObject();
}

} // namespace

BrowserConnection::BrowserConnection(const QStringList& extraArguments, QStringList blockedHosts)
    : m_blockedHosts(std::move(blockedHosts)),
      m_process(extraArguments,
                {.received = std::bind_front(&BrowserConnection::receive, this),
                 .taken = std::bind_front(&BrowserConnection::take, this),
                 .ended = std::bind_front(&BrowserConnection::close, this)})
{
    // Asked of the browser itself: a page's own session misses frames and workers that live in other processes.
    QJsonArray patterns;
    for (const QString& host : std::as_const(m_blockedHosts))
        patterns.append(QJsonObject{{"urlPattern", '*' + host + '*'}});
    if (!patterns.isEmpty())
        send("Fetch.enable", {{"patterns", patterns}});
}

void BrowserConnection::close(const QString& reason)
{
    if (!isOpen())
        return;
    m_failure = std::make_exception_ptr(Error(reason));
    m_process.terminate();
    m_unsent.clear();
    m_unsentBytes.clear();
    failCalls({}, m_failure);
    for (Listener* listener : m_listeners.uniqueKeys())
        listener->fail(m_failure);
}

Task<QJsonObject> BrowserConnection::call(QString method, QJsonObject parameters, QString session)
{
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (!write(method, parameters, session))
        throw Error(floodingSentence);
    const Promise<QByteArray> promise;
    m_calls.insert(m_lastCall, {session, promise});
    const auto forget = qScopeGuard([this, id = m_lastCall] { m_calls.remove(id); });

    const QByteArray answer = co_await withTimeout(timeLimit, promise.wait());
    if (answer.size() < largeAnswer)
        co_return resultOf(answer);
    co_return co_await background([answer] { return resultOf(answer); });
}

void BrowserConnection::send(const QString& method, const QJsonObject& parameters, const QString& session)
{
    write(method, parameters, session);
}

bool BrowserConnection::write(const QString& method, const QJsonObject& parameters, const QString& session)
{
    QJsonObject message{{"id", ++m_lastCall}, {"method", method}, {"params", parameters}};
    if (!session.isEmpty())
        message["sessionId"] = session;
    const QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const qint64 size = bytes.size() + 1;
    Listener* const page = session.isEmpty() ? nullptr : m_listeners.key(session);
    if (page) {
        if (m_flooding.contains(page))
            return false;
        qint64& unsent = m_unsentBytes[page];
        if (unsent + size > unsentLimit) {
            m_flooding.insert(page);
            page->fail(std::make_exception_ptr(Error(floodingSentence)));
            return false;
        }
        unsent += size;
    }
    m_unsent.emplace_back(page, size);
    m_process.write(bytes);
    return true;
}

void BrowserConnection::take(qint64 bytes)
{
    while (bytes > 0 && !m_unsent.empty()) {
        auto& [page, left] = m_unsent.front();
        const qint64 taken = std::min(bytes, left);
        left -= taken;
        bytes -= taken;
        if (page)
            m_unsentBytes[page] -= taken;
        if (left == 0)
            m_unsent.pop_front();
    }
}

void BrowserConnection::failCalls(const QString& session, const std::exception_ptr& failure)
{
    for (const Call& call : std::as_const(m_calls))
        if (call.session == session)
            call.answer.reject(failure);
}

void BrowserConnection::setListener(Listener* listener, const QString& session)
{
    m_listeners.insert(listener, session);
    m_idleTimer.cancel();
}

void BrowserConnection::removeSession(const QString& session)
{
    if (Listener* listener = m_listeners.key(session))
        m_listeners.remove(listener, session);
}

void BrowserConnection::removeListener(Listener* listener)
{
    m_unsentBytes.remove(listener);
    m_flooding.remove(listener);
    for (auto& message : m_unsent)
        if (message.first == listener)
            message.first = nullptr;
    if (m_listeners.remove(listener) && m_listeners.isEmpty() && isOpen())
        m_idleTimer = m_tasks.start(closeWhenIdle());
}

Task<> BrowserConnection::closeWhenIdle()
{
    co_await sleepFor(idleSeconds);
    close("The browser was closed.");
}

void BrowserConnection::receive(QByteArray message)
{
    // An answer opens with its number, so a snapshot's many megabytes need not be parsed on the main thread.
    constexpr QByteArrayView answerPrefix("{\"id\":");
    if (message.startsWith(answerPrefix)) {
        const auto call = m_calls.constFind(std::atoll(message.constData() + answerPrefix.size()));
        if (call != m_calls.cend())
            call->answer.resolve(std::move(message));
        return;
    }

    const QJsonDocument event = QJsonDocument::fromJson(message);
    const QString name = event["method"].toString();
    const QJsonObject parameters = event["params"].toObject();
    if (name == "Fetch.requestPaused")
        return decideOnRequest(parameters);
    const QString session = event["sessionId"].toString(parameters["sessionId"].toString());
    if (Listener* listener = session.isEmpty() ? nullptr : m_listeners.key(session))
        listener->handle(name, parameters, session);
}

void BrowserConnection::decideOnRequest(const QJsonObject& paused)
{
    // The patterns also match an address that only mentions a blocked host.
    const QString host = '.' + QUrl(paused["request"]["url"].toString()).host();
    if (std::ranges::any_of(m_blockedHosts, [&](const QString& blocked) { return host.endsWith('.' + blocked); }))
        send("Fetch.failRequest", {{"requestId", paused["requestId"]}, {"errorReason", "BlockedByClient"}});
    else
        send("Fetch.continueRequest", {{"requestId", paused["requestId"]}});
}

} // namespace lumagrid
