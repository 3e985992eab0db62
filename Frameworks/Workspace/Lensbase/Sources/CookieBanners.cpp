#include "CookieBanners.h"

#include <Flow/Clock.h>
#include <Flow/Promise.h>
#include <Storage/Error.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <ranges>
#include <set>

namespace lumagrid {

namespace {

using Document = BrowserPage::Document;

/// Long enough for a platform that first loads its banner's settings; a page without a banner never waits for it.
constexpr double ruleDeadline = 10;
constexpr auto bindingName = "__lumagridConsent";
constexpr auto searchName = "__lumagridConsentSearch";

QByteArray resource(const QString& path)
{
    QFile file(":/" + path);
    if (!file.open(QFile::ReadOnly))
        throw Error("The cookie banner rules are missing from this build.");
    return file.readAll();
}

} // namespace

QStringList CookieBanners::literalsOf(const QString& pattern)
{
    static const QString special = R"(\^$.|?*+()[]{})";
    static const QString classes = "wWdDsSbB";
    QStringList literals;
    QString longest, run;
    // Every address has its scheme.
    static const QStringList schemes{"http", "https", "://", "http://", "https://"};
    const auto end = [&] {
        if (run.size() > longest.size() && !schemes.contains(run))
            longest = run;
        run.clear();
    };
    int depth = 0;
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (inClass) {
            i += c == '\\';
            inClass = c != ']';
            continue;
        }
        bool plain = !special.contains(c);
        if (c == '\\' && i + 1 < pattern.size()) {
            c = pattern[++i];
            // A letter or digit escaped is a class, a code or a reference back, which only a real parse tells apart.
            if (c.isLetterOrNumber() && !classes.contains(c))
                return {};
            plain = !c.isLetterOrNumber();
        } else if (c == '|' && depth == 0) {
            end();
            literals.append(std::exchange(longest, {}));
            continue;
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
        } else if (c == '[') {
            inClass = true;
        }
        const bool quantified = i + 1 < pattern.size() && QString("?*+{").contains(pattern[i + 1]);
        if (plain && depth == 0 && !quantified)
            run += c;
        else
            end();
    }
    end();
    literals.append(longest);
    // A short text is found in too many addresses to tell anything.
    return std::ranges::all_of(literals, [](const QString& literal) { return literal.size() >= 5; }) ? literals
                                                                                                     : QStringList();
}

namespace {

/// The rules' tests of the page's own scripts by which some of them find their platform before the document shows
/// anything of it. Only the page's own world can run them.
const std::map<QString, QString>& platformTests()
{
    static const std::map<QString, QString> tests{
        {"EVAL_COOKIEBOT_1", "!!window.Cookiebot"},
        {"EVAL_CONSENTMANAGER_1",
         "(() => { const data = window.__cmp?.('getCMPData'); return !!data && typeof data === 'object'; })()"},
        {"EVAL_GDPR_LEGAL_COOKIE_DETECT_CMP", "!!window.GDPR_LC"},
    };
    return tests;
}

/// What the rules written as code, rather than as data, look for in the document first.
constexpr auto codedRuleSelectors = {
    "#truste-show-consent",
    "#truste-consent-track",
    "#cmpbox",
    "#_evidon_banner",
    "#onetrust-banner-sdk",
    "#onetrust-pc-sdk",
    ".klaro > .cookie-modal",
    ".klaro > .cookie-notice",
    ".unic .unic-box",
    ".unic .unic-bar",
    ".unic .unic-modal",
    ".cmp-root .cmp-receptacle",
    "tiktok-cookie-banner",
    "#cmp-app-container",
    "div > div[class*=Card] > div[class*=Frame] > div[class*=Pills] > button[class*=Pills__StyledPill]"};

/// What the page must show for a rule's steps to find its banner: one of these selectors (or a platform test), or
/// nothing in the steps tells.
std::optional<QStringList> needOf(const QJsonArray& steps, const QJsonArray& strings);

std::optional<QStringList> needOfStep(const QJsonObject& step, const QJsonArray& strings)
{
    if (step["optional"].toBool() || step["negated"].toBool())
        return std::nullopt;
    const auto text = [&](const char* compact, const char* plain) -> std::optional<QJsonValue> {
        if (step.contains(compact))
            return strings[step[compact].toInt()];
        if (step.contains(plain))
            return step[plain];
        return std::nullopt;
    };
    const bool noneVisible = step["check"] == "none";
    for (const auto& [compact, plain, visible] : {std::tuple{"e", "exists", false},
                                                  {"w", "waitFor", false},
                                                  {"v", "visible", true},
                                                  {"wv", "waitForVisible", true}}) {
        const std::optional<QJsonValue> selector = text(compact, plain);
        if (!selector || (visible && noneVisible))
            continue;
        // A chain of selectors begins in the document.
        const QString first = selector->isArray() ? selector->toArray().first().toString() : selector->toString();
        // Rules may name elements in ways that the document cannot match.
        static const QStringList unmatched{"aria/", "text/", "pierce/"};
        if (std::ranges::any_of(unmatched, [&](const QString& prefix) { return first.startsWith(prefix); }))
            return QStringList();
        return QStringList{first};
    }
    if (step.contains("eval")) {
        const QString test = step["eval"].toString();
        if (platformTests().contains(test))
            return QStringList{"eval/" + test};
    }
    if (step.contains("any")) {
        QStringList any;
        for (const QJsonValue alternative : step["any"].toArray()) {
            const std::optional<QStringList> need = needOfStep(alternative.toObject(), strings);
            if (!need)
                return std::nullopt;
            any += *need;
        }
        return any;
    }
    return std::nullopt;
}

/// A selector that ends within quotes, brackets or a comment would read on into the next of a list.
bool endsByItself(const QString& selector)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < selector.size(); ++i) {
        const QChar c = selector[i];
        if (c == '\\')
            ++i;
        else if (!quote.isNull())
            quote = c == quote ? QChar() : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[' || c == '(')
            ++depth;
        else if ((c == ']' || c == ')') && --depth < 0)
            return false;
        else if (c == '/' && selector.mid(i, 2) == "/*")
            return false;
    }
    return depth == 0 && quote.isNull() && !selector.trimmed().isEmpty() && !selector.trimmed().endsWith(',');
}

std::optional<QStringList> needOf(const QJsonArray& steps, const QJsonArray& strings)
{
    // Each step must hold, so any one that tells, tells.
    for (const QJsonValue step : steps)
        if (std::optional<QStringList> need = needOfStep(step.toObject(), strings))
            return need;
    return std::nullopt;
}

/// The start of the rules with their configuration, and what tells where they can find something.
struct Rules {
    QString start;
    QString signs;
};

Rules makeRules(Netprefs::Cookies choice)
{
    // "Hide only" makes no choice: the rules' own hiding of the banners that they know stays for the snapshot. They
    // end that hiding themselves once they have answered a banner or found none, which also tells that they are done.
    const bool hides = choice == Netprefs::Cookies::hide;
    const QJsonObject config{{"enabled", true},
                             {"autoAction", hides ? QJsonValue() : QJsonValue("optOut")},
                             {"enablePrehide", true},
                             {"prehideTimeout", 600'000},
                             {"isMainWorld", false},
                             {"performanceLoggingEnabled", true},
                             {"logs", QJsonObject{{"errors", false}}}};
    const QByteArray rules = resource("autoconsent/rules/compact-rules.json");
    const QJsonDocument compact = QJsonDocument::fromJson(rules);
    const QJsonArray strings = compact["s"].toArray();
    // Most rules are for one site each, and the rules would test the address against the pattern of each, again and
    // again. What the address must contain for each tells most of them apart at once.
    QJsonArray needles, sites;
    // A rule for every site finds nothing where the document lacks what one of its first tests looks for: only where
    // it has that do the rules start at all.
    QStringList selectors(codedRuleSelectors.begin(), codedRuleSelectors.end());
    bool always = false;
    for (const QJsonValue rule : compact["r"].toArray()) {
        const QString pattern = rule[3].toString();
        const QStringList literals = CookieBanners::literalsOf(pattern);
        const QJsonValue needle = literals.isEmpty() ? QJsonValue() : QJsonArray::fromStringList(literals);
        needles.append(needle);
        if (!pattern.isEmpty()) {
            sites.append(QJsonArray{needle, pattern});
        } else if (const std::optional<QStringList> need = needOf(rule[6].toArray(), strings)) {
            for (const QString& selector : *need)
                if (!selector.startsWith("eval/") && !selectors.contains(selector))
                    selectors.append(selector);
        } else {
            always = true;
        }
    }
    // A large literal takes longer to compile than the same text read as JSON.
    const QByteArray arguments =
        QJsonDocument(QJsonArray{QString::fromUtf8(rules), needles, config}).toJson(QJsonDocument::Compact);
    QStringList apart;
    for (const QString& selector : std::exchange(selectors, {}))
        (endsByItself(selector) && !selector.startsWith("xpath/") ? selectors : apart).append(selector);
    const QJsonObject signs{{"selectors", QJsonArray::fromStringList(selectors)},
                            {"apart", QJsonArray::fromStringList(apart)},
                            {"sites", sites},
                            {"always", always}};
    return {QString(R"js(((rules, needles, config) => {
                 const compact = JSON.parse(rules);
                 compact.r = compact.r.filter((rule, i) => !needles[i] || needles[i].some(needle => location.href.includes(needle)));
                 autoconsentReceiveMessage({type: 'initResp', config, rules: {compact}});
             })(...%1))js")
                .arg(QString::fromUtf8(arguments)),
            QString::fromUtf8(QJsonDocument(signs).toJson(QJsonDocument::Compact))};
}

const Rules& rulesFor(Netprefs::Cookies choice)
{
    static std::map<Netprefs::Cookies, Rules> rules;
    if (!rules.contains(choice))
        rules[choice] = makeRules(choice);
    return rules[choice];
}

/// Our script for the rules, which reports to us through the binding, and asks for the rules themselves once it needs
/// them: they start only once the document shows something that one of them looks for, or the address is one that a
/// rule is for; until then, a look after each change to the document tells. The tests that only the page's own world
/// can run are ours to make, and `search(true)` starts them whatever the document shows.
///
/// The rules look for a banner again after each change to the document, and `search()` makes one, so that a banner
/// drawn at the load is not missed. It ends at once when nothing has changed since the last search found nothing,
/// else once a search begun after it has found nothing (the timings of the rules tell), once they have found something,
/// or after a while if the page's own scripts break the rules. Where they have not started, it answers "idle".
const QString& frameScript(Netprefs::Cookies choice)
{
    static const QString prelude = QString(R"js(
            // The rules add to their style through innerText, which lays the page out first; in this world a style's
            // text is only its text.
            Object.defineProperty(HTMLStyleElement.prototype, 'innerText', {
                get() { return this.textContent; },
                set(text) { this.textContent = text; },
            });
            // The rules look for a banner first once the page is idle, which on a busy machine may be long after its
            // load, when it is captured.
            const whenIdle = requestIdleCallback.bind(window);
            window.requestIdleCallback = (callback, options) => {
                let called = false;
                const once = () => called || (called = true, callback());
                if (document.readyState === 'complete')
                    setTimeout(once);
                else
                    addEventListener('load', () => setTimeout(once), {once: true});
                return whenIdle(once, options);
            };
            // In a document of a new process, the binding may arrive a moment after this script has begun.
            let send = null;
            const waiting = [];
            // Each search tells how many messages were sent before it ended, which may reach us after its end.
            let sent = 0;
            const post = message => {
                ++sent;
                waiting.push(JSON.stringify({...message, subframe}));
                flush();
            };
            const flush = () => {
                send ??= window.%1;
                if (!send)
                    return setTimeout(flush, 5);
                delete window.%1;
                while (waiting.length > 0)
                    send(waiting.shift());
            };
            const subframe = window !== window.top;

            // Each selector of the list, and those kept apart that would read on into the next.
            const css = signs.selectors;
            const apart = signs.apart.filter(selector => !selector.startsWith('xpath/'));
            const paths = signs.apart.filter(selector => selector.startsWith('xpath/')).map(path => path.slice(6));
            let union = css.join(',');
            const found = selectors => {
                try {
                    return document.querySelector(selectors) !== null;
                } catch {
                    return null;
                }
            };
            const shows = () => {
                // A selector that this browser cannot read would hide what the others find.
                if (found(union) === null)
                    union = css.filter(selector => found(selector) !== null).join(',') || ':not(*)';
                return found(union) || apart.some(found) || paths.some(path => {
                    try {
                        return document.evaluate(path, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null)
                            .singleNodeValue !== null;
                    } catch {
                        return false;
                    }
                });
            };
            // Of the rules written as code: a platform's own pages of consent, and a notice known by its words.
            const codedRuleSees = () => {
                if (location.hostname.endsWith('sp-prod.net') || (location.pathname.endsWith('/index.html') && location.search))
                    return true;
                return Array.from(document.querySelectorAll('body > div'))
                    .some(e => /admiral/i.test(e.textContent) && /vrm/i.test(e.textContent));
            };
            const forThisSite = () => signs.sites.some(([needles, pattern]) => {
                if (needles && !needles.some(needle => location.href.includes(needle)))
                    return false;
                try {
                    return new RegExp(pattern).test(location.href);
                } catch {
                    return true;
                }
            });
            const somethingToFind = () => signs.always || forThisSite()
                || (document.documentElement !== null && (shows() || codedRuleSees()));
            let started = false;
            const start = () => {
                started = true;
                post({type: 'start'});
                return true;
            };
            let looking = null;
            const look = () => {
                looking = null;
                started || !somethingToFind() || start();
            };

            let searches = 0;
            let searched = 0;
            let changed = true;
            // The styles with which the rules hide what they look at, and our own call for a search, change nothing.
            const ours = record => record.attributeName === 'data-consent-search'
                || [record.target, ...record.addedNodes, ...record.removedNodes].every(
                       node => node.nodeName === 'STYLE' || node.nodeName === 'HEAD' || node.parentNode?.nodeName === 'STYLE');
            new MutationObserver(records => {
                if (records.every(ours))
                    return;
                changed = true;
                // A page that changes all the time is looked at no more often than the rules would look again.
                if (!started && looking === null)
                    looking = setTimeout(look, 500);
            }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
            let searchers = [];
            const endSearches = (began = Infinity) => {
                searchers.filter(searcher => searcher.after < began).forEach(searcher => searcher.done());
                searchers = searchers.filter(searcher => searcher.after >= began);
            };
            let searching = true;
            window.autoconsentSendMessage = message => {
                if (message.type === 'report') {
                    // Changes count from the beginning of the latest search.
                    if (message.state.findCmpAttempts > searches)
                        changed = false;
                    searches = message.state.findCmpAttempts;
                    searching = ['loading', 'waitingForInitResponse', 'initialized', 'started'].includes(
                        message.state.lifecycle);
                }
                post(message);
                // A test of the page's own world is no finding.
                if (!searching || !['report', 'init', 'eval'].includes(message.type))
                    endSearches();
            };
            new PerformanceObserver(marks => {
                if (marks.getEntriesByName('findCmpStageEnd_heuristic').length > 0) {
                    searched = searches;
                    endSearches(searches);
                }
            }).observe({entryTypes: ['mark']});
            const NativePromise = Promise;
            window.%2 = (whatever = false) => {
                if (!started && !(whatever || somethingToFind()))
                    return 'idle';
                started || start();
                return new NativePromise(resolve => {
                    const done = () => resolve(sent);
                    setTimeout(done, 3000);
                    if (!searching) {
                        done();
                    } else if (changed || searches === 0) {
                        searchers.push({after: searches, done});
                        document.documentElement.toggleAttribute('data-consent-search');
                        document.documentElement.toggleAttribute('data-consent-search');
                    } else if (searched < searches) {
                        // The running search began after the last change.
                        searchers.push({after: searches - 1, done});
                    } else {
                        done();
                    }
                });
            };

            if (forThisSite()) {
                start();
            } else {
                post({type: 'idle'});
                // The rules would first look once the document is there, and again once it has loaded.
                addEventListener('DOMContentLoaded', look, {once: true});
                addEventListener('load', () => setTimeout(look), {once: true});
            }
    )js")
                                       .arg(bindingName, searchName);
    static std::map<Netprefs::Cookies, QString> scripts;
    QString& script = scripts[choice];
    if (script.isEmpty())
        script = "(() => {\nconst signs = " + rulesFor(choice).signs + ";\n" + prelude + "\n})();\n";
    return script;
}

/// The rules themselves, which a document asks for once it may need them: most never do, and they are large.
const QString& engineScript(Netprefs::Cookies choice)
{
    static std::map<Netprefs::Cookies, QString> scripts;
    QString& script = scripts[choice];
    if (script.isEmpty())
        script = QString::fromUtf8(resource("autoconsent/dist/autoconsent.playwright.js")) + ";\n"
            + rulesFor(choice).start + ";\n";
    return script;
}

/// The tests of `platformTests()` in one, for the page's own world.
QString platformTest()
{
    QStringList tests;
    for (const auto& [name, test] : platformTests())
        tests.append("() => " + test);
    return QString("[%1].some(test => { try { return !!test(); } catch { return false; } })").arg(tests.join(", "));
}

/// What the page still shows of a banner once the rules have had their turn, answered as `choice` asks or hidden.
QString sweepScript(Netprefs::Cookies choice, bool bannerSeen)
{
    static const QString sweep = resource("consent/CookieBanners.js");
    const QString answer = choice == Netprefs::Cookies::reject ? "'reject'"
        : choice == Netprefs::Cookies::minimal                 ? "'minimal'"
                                                               : "null";
    return QString("(%1)({choice: %2, bannerSeen: %3})").arg(sweep, answer, bannerSeen ? "true" : "false");
}

/// A banner that fades out after the choice would still show in the snapshot. Animations without an end are no fade.
constexpr auto fadeWait = R"js(
    new Promise(done => {
        setTimeout(done, 2000);
        setTimeout(() => {
            const fades = document.getAnimations()
                .filter(a => a.playState === 'running' && isFinite(a.effect?.getComputedTiming().endTime));
            let left = fades.length;
            const ended = () => --left > 0 || done();
            if (left === 0)
                done();
            fades.forEach(fade => fade.finished.then(ended, ended));
        }, 50);
    }).then(() => true)
)js";

} // namespace

/// What the rules in each frame have reported.
struct CookieBanners::Frames {
    struct Frame {
        QString lifecycle;
        /// The rules hide the banners that they know while they deal with them.
        bool hiding = false;
        bool subframe = false;
        /// The rules wait for that many answers, to tell which platform the page uses.
        int evaluating = 0;
        /// The rules have been sent to the document.
        bool started = false;
        /// The messages heard from the document, and how many it had sent when a search of ours ended.
        int received = 0;
        int sent = 0;
    };

    static constexpr qsizetype maximumMessage = 64 << 10;
    static constexpr int maximumMessages = 2000;
    static constexpr size_t maximumDocuments = 100;

    Netprefs::Cookies choice = Netprefs::Cookies::reject;
    bool hides = false;
    std::map<Document, Frame> frames;
    /// A rule has dealt with a banner somewhere on the page.
    bool answered = false;
    Promise<> changed;
    int messages = 0;

    /// Answers the rules' first "init" in each document with their configuration, and their requests to evaluate a
    /// rule's test in the page's own world. What a page could make them send is bounded, in count and in size.
    Task<QString> receive(BrowserPage* page, Document document, QString text)
    {
        if (const auto known = frames.find(document); known != frames.end())
            ++known->second.received;
        else if (frames.size() < maximumDocuments)
            frames[document].received = 1;
        if (text.size() > maximumMessage || ++messages > maximumMessages || !frames.contains(document))
            co_return QString();
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        Frame& frame = frames[document];
        frame.subframe = message["subframe"].toBool();
        const QString type = message["type"].toString();
        if (type == "report") {
            // The reports that the search which found a platform sends before its own end tell nothing new.
            if (const QString lifecycle = message["state"]["lifecycle"].toString();
                !(frame.lifecycle == "cmpDetected" && lifecycle == "started"))
                frame.lifecycle = lifecycle;
            frame.hiding = message["state"]["prehideOn"].toBool();
        }
        answered |= type == "autoconsentDone" || (hides && type == "popupFound");
        changed.resolve();
        // The platform's banner may still be on its way.
        if (type == "cmpDetected" && isSearching(frame))
            frame.lifecycle = "cmpDetected";
        if (type == "start")
            co_return std::exchange(frame.started, true) ? QString() : engineScript(choice);
        if (type != "eval")
            co_return QString();
        ++frame.evaluating;
        const QString answer = co_await evaluate(page, document, message["id"].toString(), message["code"].toString());
        --frames[document].evaluating;
        changed.resolve();
        co_return answer;
    }

    static Task<QString> evaluate(BrowserPage* page, Document document, QString id, QString code)
    {
        bool result = false;
        try {
            result = (co_await page->evaluateInPage("Promise.resolve(" + code + ").then(result => !!result)", document))
                         .toBool();
        } catch (const Error&) {
            // A rule's test that fails is a test not passed.
        }
        const QJsonObject answer{{"type", "evalResp"}, {"id", id}, {"result", result}};
        co_return "autoconsentReceiveMessage(" + QJsonDocument(answer).toJson(QJsonDocument::Compact) + ")";
    }

    /// The rules of a frame are neither starting nor dealing with a banner: they have found none so far, have
    /// answered one, have given up, or know the platform but found it showing no banner.
    bool isQuiet(const Frame& frame) const
    {
        static const QStringList quiet{"started", "nothingDetected", "done", "optOutSucceeded", "optOutFailed"};
        return frame.evaluating == 0 && frame.received >= frame.sent
            && (quiet.contains(frame.lifecycle) || (hides && frame.lifecycle == "openPopupDetected")
                || (frame.lifecycle == "cmpDetected" && !frame.hiding));
    }

    /// The rules of a frame are getting ready, or looking for a banner that they have not found yet.
    static bool isSearching(const Frame& frame)
    {
        static const QStringList searching{"", "loading", "waitingForInitResponse", "initialized", "started"};
        return searching.contains(frame.lifecycle);
    }

    Task<> waitUntil(std::function<bool()> condition)
    {
        while (!condition()) {
            changed = {};
            co_await changed.wait();
        }
    }

    /// Until every frame has looked for a banner once more since now, and then dealt with what it found.
    Task<> settle(std::shared_ptr<BrowserPage> page)
    {
        std::set<Document> searched;
        std::vector<Task<>> searches;
        for (const auto& [document, frame] : frames)
            if (!isQuiet(frame) || isSearching(frame))
                searches.push_back(search(page, document, &searched));
        co_await whenAll(std::move(searches));
        co_await waitUntil([&] {
            return std::ranges::all_of(searched, [&](const Document& document) { return isQuiet(frames[document]); });
        });
    }

    Task<> search(std::shared_ptr<BrowserPage> page, Document document, std::set<Document>* searched)
    {
        try {
            // Where the rules have not started, the page's own scripts may tell of a platform that nothing in the
            // document shows: that is asked at the same time.
            QJsonValue found;
            bool platform = false;
            std::vector<Task<>> asks;
            asks.push_back(into(page->evaluate(QString(searchName) + "()", document), &found));
            if (!frames[document].started)
                asks.push_back(platformIn(page, document, &platform));
            co_await whenAll(std::move(asks));
            if (found == "idle" && platform)
                found = co_await page->evaluate(QString(searchName) + "(true)", document);
            Frame& frame = frames[document];
            if (found == "idle" && frame.lifecycle.isEmpty())
                frame.lifecycle = "nothingDetected";
            frame.sent = std::max(frame.sent, found.toInt());
            searched->insert(document);
        } catch (const Error&) {
            // The frame has gone on to another document, or away.
        }
    }

    static Task<> into(Task<QJsonValue> task, QJsonValue* value) { *value = co_await std::move(task); }

    static Task<> platformIn(std::shared_ptr<BrowserPage> page, Document document, bool* platform)
    {
        try {
            *platform = (co_await page->evaluateInPage(platformTest(), document)).toBool();
        } catch (const Error&) {
            // A page whose own scripts break the test shows no platform by them, and a frame that has gone none.
        }
    }
};

CookieBanners::CookieBanners(Netprefs::Cookies choice) : m_choice(choice), m_frames(std::make_shared<Frames>())
{
    m_frames->choice = choice;
    m_frames->hides = choice == Netprefs::Cookies::hide;
}

void CookieBanners::prepare(BrowserPage::Settings& settings) const
{
    if (m_choice == Netprefs::Cookies::unchanged)
        return;
    settings.frameScript = frameScript(m_choice);
    settings.bindingName = bindingName;
    settings.received = [frames = m_frames](BrowserPage* page, Document document, QString text) {
        return frames->receive(page, document, text);
    };
}

Task<> CookieBanners::settle(std::shared_ptr<BrowserPage> page) const
{
    if (m_choice == Netprefs::Cookies::unchanged)
        co_return;
    try {
        co_await withTimeout(ruleDeadline, m_frames->settle(page));
    } catch (const TimeoutError&) {
        // A banner that the rules take longer over is captured as it then stands.
    }
    std::vector<Document> subframes;
    for (const auto& [document, frame] : m_frames->frames)
        if (frame.subframe)
            subframes.push_back(document);
    if (m_frames->answered) {
        try {
            co_await page->evaluate(fadeWait);
            for (const Document& document : subframes)
                co_await page->evaluate(fadeWait, document);
        } catch (const Error&) {
            // A page whose own scripts break the wait, or a frame that has gone, is captured as it stands.
        }
    }
    // The frames first, so that the page sees what their answers have left of it.
    bool bannerSeen = m_frames->answered;
    for (const Document& document : subframes) {
        try {
            bannerSeen |= (co_await page->evaluate(sweepScript(m_choice, bannerSeen), document))["found"].toBool();
        } catch (const Error&) {
            // The frame has gone on to another document, or away.
        }
    }
    co_await page->evaluate(sweepScript(m_choice, bannerSeen));
}

} // namespace lumagrid
