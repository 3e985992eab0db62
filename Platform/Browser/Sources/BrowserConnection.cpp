/*
 * Exchanges JSON messages with one browser process on behalf of the pages that share it. A call is
 * written under a new number and waits on a promise that receive() resolves when the answer with
 * that number comes; events go to the listener registered for their session. Bytes are counted per
 * page from write() until take() hears that the process has them. With a filter, a table of frames
 * is kept too, by which paused requests are let through or refused. Once m_failure is set, the
 * connection stays closed.
 */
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

// The callbacks hold a bare this; m_process is declared after the calls, listeners and byte counts
// that they use, so those outlive it.
BrowserConnection::BrowserConnection(const QStringList& extraArguments, std::shared_ptr<const ContentFilter> filter)
    : m_filter(std::move(filter)), m_process(extraArguments,
                                             {.received = std::bind_front(&BrowserConnection::receive, this),
                                              .taken = std::bind_front(&BrowserConnection::take, this),
                                              .ended = std::bind_front(&BrowserConnection::close, this)})
{
    // Asked of the browser itself: a page's own session misses frames and workers that live in other processes.
    if (m_filter)
        send("Fetch.enable", {{"patterns", QJsonArray{QJsonObject{{"urlPattern", "*"}}}}});
}

// The first reason is the one that counts. m_failure is set early so that a call made while the
// pages fail throws at once. failCalls({}) reaches just the browser's own calls; those in page
// sessions are left to fail() of each listener. uniqueKeys() is a copy and names a page with
// several sessions once.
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
    // write() has just given m_lastCall this call's number, and nothing is awaited in between, so
    // no other call can have moved it on.
    m_calls.insert(m_lastCall, {session, promise});
    // Drops the entry on an answer, a failure, a timeout or a cancellation alike; an answer that
    // comes later finds no entry and is ignored.
    const auto forget = qScopeGuard([this, id = m_lastCall] { m_calls.remove(id); });

    const QByteArray answer = co_await withTimeout(timeLimit, promise.wait());
    if (answer.size() < largeAnswer)
        co_return resultOf(answer);
    co_return co_await background([answer] { return resultOf(answer); });
}

// The number is not entered in m_calls, so receive() drops the answer, refusals included.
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
    // Pages are listed under the empty session too, so looking that up would charge some page for
    // the browser's own messages.
    Listener* const page = session.isEmpty() ? nullptr : m_listeners.key(session);
    if (page) {
        if (m_flooding.contains(page))
            return false;
        qint64& unsent = m_unsentBytes[page];
        // The limit is 33,554,432 bytes: with 33,554,000 waiting, a message of 432 still fits and
        // one of 433 fails the page.
        if (unsent + size > unsentLimit) {
            // Marked before fail(), so whatever the page still sends in its sessions is refused
            // above; the mark stays until removeListener().
            m_flooding.insert(page);
            page->fail(std::make_exception_ptr(Error(floodingSentence)));
            return false;
        }
        unsent += size;
    }
    // Queued before the write, so that take() finds the entry even if the process reports the
    // bytes straight away.
    m_unsent.emplace_back(page, size);
    m_process.write(bytes);
    return true;
}

// Credits bytes to the oldest messages first. With 100 and 50 waiting, take(120) removes the first
// and leaves 30 of the second.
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

// A page first registers under the empty session, which keeps the idle timer from closing the
// browser while the page opens.
void BrowserConnection::setListener(Listener* listener, const QString& session)
{
    m_listeners.insert(listener, session);
    m_idleTimer.cancel();
}

void BrowserConnection::addMainFrame(const QString& frame, const QString& session)
{
    m_frames[frame] = {session, {}, {}};
}

QStringList BrowserConnection::framesIn(const QString& session) const
{
    QStringList frames;
    for (auto frame = m_frames.cbegin(); frame != m_frames.cend(); ++frame)
        if (frame->session == session)
            frames.append(frame.key());
    return frames;
}

void BrowserConnection::removeSession(const QString& session)
{
    m_frames.removeIf([&](const auto& frame) { return frame.value().session == session; });
    if (Listener* listener = m_listeners.key(session))
        m_listeners.remove(listener, session);
}

void BrowserConnection::removeListener(Listener* listener)
{
    m_unsentBytes.remove(listener);
    m_flooding.remove(listener);
    // The process still has to take these bytes, so the messages keep their place, but take() must
    // no longer count them for a page that has gone.
    for (auto& message : m_unsent)
        if (message.first == listener)
            message.first = nullptr;
    const QStringList sessions = m_listeners.values(listener);
    m_frames.removeIf([&](const auto& frame) { return sessions.contains(frame.value().session); });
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
        // atoll stops at the comma, so a message that opens with {"id":42,"result" gives 42.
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
    // Attach and detach events of a page come from the browser without a session of their own; the
    // one they name leads to the page.
    const QString session = event["sessionId"].toString(parameters["sessionId"].toString());
    if (m_filter)
        noteFrame(name, parameters, session);
    if (Listener* listener = session.isEmpty() ? nullptr : m_listeners.key(session))
        listener->handle(name, parameters, session);
}

void BrowserConnection::noteFrame(const QString& event, const QJsonObject& parameters, const QString& session)
{
    if (event == "Page.frameAttached") {
        Frame& frame = m_frames[parameters["frameId"].toString()];
        frame.parent = parameters["parentFrameId"].toString();
        if (frame.session.isEmpty())
            frame.session = session;
    } else if (event == "Page.frameNavigated") {
        const QJsonValue navigated = parameters["frame"];
        Frame& frame = m_frames[navigated["id"].toString()];
        frame.session = session;
        frame.url = navigated["url"].toString();
        // A frame in a process of its own may be reported without its parent. Clearing the known
        // one would make it look like a main frame, whose document is never blocked.
        if (const QString parent = navigated["parentId"].toString(); !parent.isEmpty())
            frame.parent = parent;
    } else if (event == "Page.frameDetached" && parameters["reason"] == "remove") {
        // Other reasons, such as a swap to another process, keep the entry and with it the parent.
        m_frames.remove(parameters["frameId"].toString());
    }
}

void BrowserConnection::decideOnRequest(const QJsonObject& paused)
{
    using Resource = ContentFilter::Resource;
    static const QHash<QString, Resource> types{{"Document", Resource::subdocument},
                                                {"Stylesheet", Resource::stylesheet},
                                                {"Image", Resource::image},
                                                {"Media", Resource::media},
                                                {"Font", Resource::font},
                                                {"Script", Resource::script},
                                                {"XHR", Resource::xmlhttprequest},
                                                {"Fetch", Resource::xmlhttprequest},
                                                {"EventSource", Resource::xmlhttprequest},
                                                {"Ping", Resource::ping},
                                                {"WebSocket", Resource::websocket}};
    const QString url = paused["request"]["url"].toString();
    const QString frameId = paused["frameId"].toString();
    const Resource type = types.value(paused["resourceType"].toString(), Resource::other);
    const auto frame = m_frames.constFind(frameId);
    // A frame's document is judged by the document that holds the frame, and a page's own is never refused.
    const bool isDocument = paused["resourceType"] == "Document";
    if (isDocument && frame != m_frames.cend() && frame->parent.isEmpty())
        return send("Fetch.continueRequest", {{"requestId", paused["requestId"]}});
    // For a frame from b.com inside a page from a.com, the frame's document is judged with a.com
    // as context, an image within it with b.com.
    const QString holder = isDocument ? (frame != m_frames.cend() ? frame->parent : QString()) : frameId;
    QString context = QUrl(m_frames.value(holder).url).host();
    if (context.isEmpty())
        context = QUrl(paused["request"]["headers"]["Referer"].toString()).host();

    // The browser holds a paused request until it is told to continue or fail it, so each path
    // through here must send one of the two.
    if (!m_filter->blocks(url, context, type))
        return send("Fetch.continueRequest", {{"requestId", paused["requestId"]}});
    send("Fetch.failRequest", {{"requestId", paused["requestId"]}, {"errorReason", "BlockedByClient"}});
    const QString session = m_frames.value(holder).session;
    if (Listener* listener = session.isEmpty() ? nullptr : m_listeners.key(session))
        listener->blocked(session, holder, url);
}

} // namespace lumagrid
