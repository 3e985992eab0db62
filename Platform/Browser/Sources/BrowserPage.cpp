/*
 * Drives one web page in a browser context of its own: open() sets it up, load() navigates, and
 * scripts, snapshots and the filter then work on the document. Coroutines send calls through the
 * connection, while handle() turns the browser's events into m_stage and m_loader and wakes
 * whoever waits in reachWantedStage(). The first failure is kept in m_failure and ends later
 * calls. Sessions of frames in other processes, and the script worlds inside frames, are tracked
 * from the same events.
 */
#include "BrowserPage.h"

#include "LoadFailure.h"

#include <Flow/Background.h>
#include <Flow/Clock.h>
#include <Imaging/Image.h>
#include <Storage/Error.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopedValueRollback>

namespace lumagrid {

namespace {

// Frame scripts and the binding go into an isolated world of this name, apart from the page's own
// scripts; noteWorld() recognises it by the name.
constexpr auto scriptWorld = "lumagrid";

} // namespace

BrowserPage::BrowserPage(std::shared_ptr<BrowserConnection> connection, Settings settings)
    : m_connection(std::move(connection)), m_settings(std::move(settings))
{
    // The page's session is not known yet. Under the empty one the connection can already tell
    // this page that the browser has ended.
    m_connection->setListener(this, {});
}

BrowserPage::~BrowserPage()
{
    close();
}

Task<> BrowserPage::open()
{
    QString userAgent;
    try {
        userAgent = (co_await m_connection->call("Browser.getVersion"))["userAgent"].toString().remove("Headless");
    } catch (const TimeoutError&) {
        // No page can hold this answer up, so the browser hangs; the next page gets a new one.
        m_connection->close("The browser stopped responding.");
    }
    // Kept as soon as it is known, since close() needs this id to dispose of the context. After
    // the timeout above, this call throws the connection's failure.
    m_context = (co_await m_connection->call("Target.createBrowserContext"))["browserContextId"].toString();
    co_await m_connection->call("Browser.setDownloadBehavior", {{"behavior", "deny"}, {"browserContextId", m_context}});
    const QJsonObject target =
        co_await m_connection->call("Target.createTarget", {{"url", "about:blank"}, {"browserContextId", m_context}});
    m_mainFrame = target["targetId"].toString();
    const QJsonObject attachment =
        co_await m_connection->call("Target.attachToTarget", {{"targetId", m_mainFrame}, {"flatten", true}});
    m_session = attachment["sessionId"].toString();
    // Must come before the Page calls below, whose events would otherwise find no listener.
    m_connection->setListener(this, m_session);
    m_connection->addMainFrame(m_mainFrame, m_session);

    co_await call("Inspector.enable");
    co_await call("Page.enable");
    co_await call("Page.setLifecycleEventsEnabled", {{"enabled", true}});
    co_await call("Emulation.setUserAgentOverride", {{"userAgent", userAgent}});
    co_await call("Emulation.setDeviceMetricsOverride",
                  {{"width", m_settings.viewport.width()},
                   {"height", m_settings.viewport.height()},
                   {"deviceScaleFactor", 1},
                   {"mobile", false}});
    // Frames in the same process run this script too, hence the test for the top window. The line
    // break before the brace keeps a closing // comment in the script from swallowing it.
    co_await call("Page.addScriptToEvaluateOnNewDocument",
                  {{"source", "if (window === window.top) {\n" + m_settings.startScript + "\n}"}});
    prepareFrames(m_session);
}

/// Gives the frames of `session`, and those that it starts in other processes, the frame script and the binding.
void BrowserPage::prepareFrames(const QString& session)
{
    // Sent without waiting for answers; the order alone puts all this in place before the message
    // with which handle() lets a waiting frame run.
    if (!m_settings.bindingName.isEmpty()) {
        // The browser reports calls of a binding only to a session that listens to the runtime.
        m_connection->send("Runtime.enable", {}, session);
        m_connection->send("Runtime.addBinding",
                           {{"name", m_settings.bindingName}, {"executionContextName", scriptWorld}}, session);
    }
    // The filter needs to know the frames in other processes too.
    if (m_settings.frameScript.isEmpty() && !m_settings.filter)
        return;
    if (!m_settings.frameScript.isEmpty())
        m_connection->send("Page.addScriptToEvaluateOnNewDocument",
                           {{"source", m_settings.frameScript}, {"worldName", scriptWorld}}, session);
    // A frame from another site runs in a process of its own, which waits for us before its first document.
    m_connection->send("Target.setAutoAttach",
                       {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}}, session);
}

void BrowserPage::close()
{
    // Ends the waiting calls first. A second close() is harmless: fail() keeps the first failure,
    // and the exchange below has emptied m_context.
    fail(std::make_exception_ptr(CancellationError()));
    if (!m_context.isEmpty())
        m_connection->send("Target.disposeBrowserContext", {{"browserContextId", std::exchange(m_context, {})}});
    m_connection->removeListener(this);
}

Task<> BrowserPage::load(QUrl url, Stage stage)
{
    if (url.scheme() != "http" && url.scheme() != "https")
        throw Error("Only HTTP and HTTPS addresses can be captured.");
    m_wantedStage = stage;
    co_await withTimeout(BrowserConnection::timeLimit, navigate(url));
}

Task<> BrowserPage::navigate(QUrl url)
{
    // With no loader known, handle() ignores late events of the blank page. Loader and stage are
    // reset before the call, as events of the new document may come ahead of its answer.
    m_loader.clear();
    m_stage = Stage::requested;
    const QJsonObject result = co_await call("Page.navigate", {{"url", url.toString(QUrl::FullyEncoded)}});
    if (result["isDownload"].toBool())
        throw Error("The address is a download, not a web page.");
    if (const QString code = result["errorText"].toString(); !code.isEmpty())
        throw Error(describeLoadFailure(code, url.host()));
    co_await reachWantedStage();
}

static QJsonObject evaluation(const QString& script)
{
    return {{"expression", script}, {"returnByValue", true}, {"awaitPromise", true}};
}

static QJsonValue valueOf(const QJsonObject& answer)
{
    if (answer.contains("exceptionDetails")) {
        // An Error object has a description, a thrown string just a value. A description goes on
        // with the stack, so the message is cut to its first line and to 200 characters.
        const QString exception = answer["result"]["description"].toString(answer["result"]["value"].toString());
        throw Error("A script failed on the page: " + exception.section('\n', 0, 0).left(200));
    }
    return answer["result"]["value"];
}

// Runs in the top document's own world. If the document is replaced meanwhile, the script runs
// again on the new one, all within one time limit, so it should bear repeating.
Task<QJsonValue> BrowserPage::evaluate(QString script)
{
    co_return valueOf(
        co_await withTimeout(BrowserConnection::timeLimit, callOnDocument("Runtime.evaluate", evaluation(script))));
}

Task<QJsonValue> BrowserPage::evaluate(QString script, Document document)
{
    // No second try here: the context id belongs to one document and means nothing in the next.
    QJsonObject parameters = evaluation(script);
    parameters["contextId"] = document.context;
    co_return valueOf(
        co_await withTimeout(BrowserConnection::timeLimit, call("Runtime.evaluate", parameters, document.session)));
}

Task<QJsonValue> BrowserPage::evaluateInPage(QString script, Document document)
{
    // Goes from the script's world to its frame and from there to the page's own world: world 7 of
    // session S leads to frame F, and S with F to world 3, where the script then runs.
    const auto frame = m_scriptWorlds.find(document);
    const auto world =
        frame == m_scriptWorlds.end() ? m_pageWorlds.end() : m_pageWorlds.find({document.session, frame->second});
    if (world == m_pageWorlds.end())
        throw Error("The frame has gone.");
    co_return co_await evaluate(script, Document{document.session, world->second});
}

Task<QImage> BrowserPage::snapshot(std::optional<int> height)
{
    QJsonObject request{{"format", "png"}, {"optimizeForSpeed", true}};
    if (height) {
        // Growing the viewport instead would stretch whatever is laid out in units of its height.
        request["captureBeyondViewport"] = true;
        // With a scale of 1 here and in open(), a viewport 1280 wide and a height of 5000 give an
        // image of 1280 by 5000 pixels.
        request["clip"] =
            QJsonObject{{"x", 0}, {"y", 0}, {"width", m_settings.viewport.width()}, {"height", *height}, {"scale", 1}};
    }
    const QJsonObject answer =
        co_await withTimeout(BrowserConnection::timeLimit, callOnDocument("Page.captureScreenshot", request));
    co_return co_await background([answer] {
        const auto image = Image::fromBytes(QByteArray::fromBase64(answer["data"].toString().toLatin1()));
        if (!image)
            throw Error("The browser's snapshot could not be read.");
        return image->pixels();
    });
}

void BrowserPage::blocked(const QString& session, const QString& frame, const QString& url)
{
    m_blocked[{session, frame}].append(url);
}

Task<> BrowserPage::applyFilter()
{
    if (!m_settings.filter)
        co_return;
    std::vector<Task<>> frames;
    for (const QString& session : m_frameSessions + QStringList(m_session))
        for (const QString& frame : m_connection->framesIn(session))
            frames.push_back(applyFilter(session, frame));
    // The list may be cleared only when all frames are done, as each reads its own entry on the
    // way.
    co_await whenAll(std::move(frames));
    m_blocked.clear();
}

Task<> BrowserPage::applyFilter(QString session, QString frame)
{
    // The keys that the filter's generic rules need, and the sources of the elements that were blocked; an image may
    // have asked for its source before it was an element.
    constexpr auto look = R"js((() => {
        const keys = new Set();
        for (const element of document.querySelectorAll('[id], [class]')) {
            if (element.id)
                keys.add('#' + element.id);
            for (const name of element.classList)
                keys.add('.' + name);
        }
        return {host: location.hostname, keys: [...keys]};
    })())js";
    // Blocked addresses carry no fragment, so logo.svg#small is compared as logo.svg. The new
    // sheet is added to those that the document has adopted, which stay in force.
    constexpr auto hide = R"js(((css, blocked) => {
        const sheet = new CSSStyleSheet();
        sheet.replaceSync(css);
        document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
        const sources = element => [element.currentSrc, element.src, element.data].filter(source => source);
        for (const element of document.querySelectorAll('img, iframe, frame, embed, object, video, audio, input[type=image]'))
            if (sources(element).some(source => blocked.includes(source.split('#')[0])))
                element.style.setProperty('display', 'none', 'important');
    }))js";
    try {
        // A name other than scriptWorld, so that noteWorld() does not take this world for the
        // frame script's.
        const QJsonObject world =
            co_await call("Page.createIsolatedWorld", {{"frameId", frame}, {"worldName", "lumagrid-filter"}}, session);
        const QJsonValue context = world["executionContextId"];
        const QJsonObject found =
            valueOf(co_await call("Runtime.evaluate",
                                  {{"expression", look}, {"returnByValue", true}, {"contextId", context}}, session))
                .toObject();
        QStringList keys;
        for (const QJsonValue key : found["keys"].toArray())
            keys.append(key.toString());
        // Written as JSON and spread into the call as its two arguments, so quotes inside a rule
        // or an address cannot break the script.
        const QJsonArray arguments{m_settings.filter->hidingStyle(found["host"].toString(), keys),
                                   QJsonArray::fromStringList(m_blocked[{session, frame}])};
        const QByteArray text = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
        co_await call("Runtime.evaluate",
                      {{"expression", hide + QString("(...%1)").arg(QString::fromUtf8(text))}, {"contextId", context}},
                      session);
    } catch (const Error&) {
        // The frame has gone since.
    }
}

Task<QJsonObject> BrowserPage::call(QString method, QJsonObject parameters, QString session)
{
    // A page can fail while its browser goes on, so the connection's own check is not enough. An
    // empty session means this page here, but the browser itself in the connection.
    if (m_failure)
        std::rethrow_exception(m_failure);
    co_return co_await m_connection->call(method, parameters, session.isEmpty() ? m_session : session);
}

/// Makes the call again if it failed because its document went away, as on a redirect or after a cookie choice.
Task<QJsonObject> BrowserPage::callOnDocument(QString method, QJsonObject parameters)
{
    while (true) {
        co_await reachWantedStage();
        const QString loader = m_loader;
        // Lets handle() end the call when the page moves on; the flag falls back before the next
        // wait.
        const QScopedValueRollback calling(m_callsDocument, true);
        try {
            co_return co_await call(method, parameters);
        } catch (const Error&) {
            // Begun on loader A and cut off by a move to B, the call is repeated once B reaches
            // the wanted stage. On an unchanged document the error is genuine and passes on.
            if (m_loader == loader && m_stage >= m_wantedStage)
                throw;
        }
    }
}

Task<> BrowserPage::reachWantedStage()
{
    // Any change of stage wakes the wait, so the loop looks again: committed is not enough when
    // loaded is wanted. A promise that is already resolved would not wait, hence a fresh one each
    // time.
    while (!m_failure && m_stage < m_wantedStage) {
        m_changed = {};
        co_await m_changed.wait();
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    // The browser commits an error page for an address that fails, so the stage alone would look
    // like success.
    if (!m_unreachable.isEmpty())
        throw Error(QString("The page redirects to %1, which could not be loaded.").arg(m_unreachable.host()));
}

void BrowserPage::handle(const QString& event, const QJsonObject& parameters, const QString& session)
{
    // The blank page that every load starts from sends the same events, some of them late.
    const bool concernsDocument = parameters["frameId"] == m_mainFrame && !m_loader.isEmpty();
    if (event == "Page.frameNavigated") {
        const QJsonValue frame = parameters["frame"];
        if (frame["id"] == m_mainFrame && (frame["url"] != "about:blank" || !m_loader.isEmpty())) {
            // A snapshot of the document that has just gone would never be answered.
            if (m_callsDocument)
                m_connection->failCalls(m_session, std::make_exception_ptr(Error("The page moved on.")));
            m_loader = frame["loaderId"].toString();
            m_unreachable = frame["unreachableUrl"].toString();
            // Also lowers the stage after a finished load, so that new calls wait for the new
            // document.
            setStage(Stage::committed);
        }
    } else if (event == "Page.lifecycleEvent" && concernsDocument && parameters["loaderId"] == m_loader) {
        if (parameters["name"] == "DOMContentLoaded")
            setStage(Stage::parsed);
        else if (parameters["name"] == "load")
            setStage(Stage::loaded);
    } else if (event == "Page.frameStartedLoading" && concernsDocument && m_stage == Stage::loaded) {
        setStage(Stage::requested);
    } else if (event == "Page.frameStoppedLoading" && concernsDocument) {
        // A document that stops its own loading, or sets off for a download, has no load event.
        setStage(Stage::loaded);
    } else if (event == "Page.javascriptDialogOpening") {
        // An open dialog stops the page's scripts. Leaving is agreed to for beforeunload; alerts,
        // questions and prompts are dismissed.
        m_connection->send("Page.handleJavaScriptDialog", {{"accept", parameters["type"] == "beforeunload"}}, session);
    } else if (event == "Inspector.targetCrashed") {
        fail(std::make_exception_ptr(Error("The page crashed in the browser.")));
    } else if (event == "Target.attachedToTarget") {
        const QString frame = parameters["sessionId"].toString();
        m_frameSessions.append(frame);
        m_connection->setListener(this, frame);
        if (parameters["targetInfo"]["type"] == "iframe") {
            m_connection->send("Page.enable", {}, frame);
            prepareFrames(frame);
        }
        // Comes last, because the target stands still until this message; a script sent after it
        // could miss the first document.
        m_connection->send("Runtime.runIfWaitingForDebugger", {}, frame);
    } else if (event == "Target.detachedFromTarget" && parameters["sessionId"] != m_session) {
        const QString frame = parameters["sessionId"].toString();
        m_frameSessions.removeOne(frame);
        m_connection->failCalls(frame, std::make_exception_ptr(Error("The frame has gone.")));
        m_connection->removeSession(frame);
    } else if (event == "Target.detachedFromTarget") {
        fail(std::make_exception_ptr(Error("The page closed itself.")));
    } else if (event == "Runtime.executionContextCreated") {
        noteWorld(parameters["context"].toObject(), session);
    } else if (event == "Runtime.executionContextDestroyed") {
        const qint64 context = parameters["executionContextId"].toInteger();
        m_scriptWorlds.erase({session, context});
        // Sessions in different processes can use the same context number, so both are compared.
        std::erase_if(m_pageWorlds,
                      [&](const auto& world) { return world.first.first == session && world.second == context; });
    } else if (event == "Runtime.executionContextsCleared") {
        std::erase_if(m_scriptWorlds, [&](const auto& world) { return world.first.session == session; });
        std::erase_if(m_pageWorlds, [&](const auto& world) { return world.first.first == session; });
    } else if (event == "Runtime.bindingCalled" && parameters["name"] == m_settings.bindingName && m_settings.received
               && !m_failure) {
        m_tasks.startNow(
            answer({session, parameters["executionContextId"].toInteger()}, parameters["payload"].toString()));
    }
}

void BrowserPage::noteWorld(const QJsonObject& context, const QString& session)
{
    // The two maps run in opposite directions, script world to frame and frame to page world,
    // which is how evaluateInPage() crosses over. Other worlds, such as the filter's, are left
    // out.
    const QString frame = context["auxData"]["frameId"].toString();
    if (context["auxData"]["isDefault"].toBool())
        m_pageWorlds[{session, frame}] = context["id"].toInteger();
    else if (context["name"] == scriptWorld)
        m_scriptWorlds[{session, context["id"].toInteger()}] = frame;
}

Task<> BrowserPage::answer(Document document, QString text)
{
    try {
        // The reply is itself a script, run in the world that called the binding; an empty one
        // sends nothing.
        const QString answer = co_await m_settings.received(this, document, text);
        if (!answer.isEmpty())
            m_connection->send("Runtime.evaluate", {{"expression", answer}, {"contextId", document.context}},
                               document.session);
    } catch (const std::runtime_error&) {
        // The document has gone, or what it asked for failed or took too long; its frame script hears nothing.
    }
}

void BrowserPage::setStage(Stage stage)
{
    m_stage = stage;
    m_changed.resolve();
}

void BrowserPage::fail(std::exception_ptr failure)
{
    // The first failure wins: a page that crashed still says so after close().
    if (m_failure)
        return;
    m_failure = failure;
    // An empty session is skipped because it would fail the browser's own calls, which other pages
    // may be waiting for.
    for (const QString& session : m_frameSessions + QStringList(m_session))
        if (!session.isEmpty())
            m_connection->failCalls(session, failure);
    m_changed.resolve();
}

} // namespace lumagrid
