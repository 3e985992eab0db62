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

QString initialization(Netprefs::Cookies choice)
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
    // Most rules are for one site each, and the rules would test the address against the pattern of each, again and
    // again. What the address must contain for each tells most of them apart at once.
    QJsonArray needles;
    for (const QJsonValue rule : QJsonDocument::fromJson(rules)["r"].toArray()) {
        const QStringList literals = CookieBanners::literalsOf(rule[3].toString());
        needles.append(literals.isEmpty() ? QJsonValue() : QJsonArray::fromStringList(literals));
    }
    // A large literal takes longer to compile than the same text read as JSON.
    const QByteArray arguments =
        QJsonDocument(QJsonArray{QString::fromUtf8(rules), needles, config}).toJson(QJsonDocument::Compact);
    return QString(R"js(((rules, needles, config) => {
            const compact = JSON.parse(rules);
            compact.r = compact.r.filter((rule, i) => !needles[i] || needles[i].some(needle => location.href.includes(needle)));
            autoconsentReceiveMessage({type: 'initResp', config, rules: {compact}});
        })(...%1))js")
        .arg(QString::fromUtf8(arguments));
}

/// The rules' own script, which reports to us through the binding. It brings their configuration and rules with it,
/// so that they start in each document without waiting for an answer of ours.
///
/// The rules look for a banner again after each change to the document, and `search()` makes one, so that a banner
/// drawn at the load is not missed. It ends at once when nothing has changed since the last search found nothing,
/// else once a search begun after it has found nothing (the timings of the rules tell), once they have found something,
/// or after a while if the page's own scripts break the rules.
const QString& frameScript(Netprefs::Cookies choice)
{
    static const QString common = QString(R"js(
        (() => {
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
            const flush = () => {
                send ??= window.%1;
                if (!send)
                    return setTimeout(flush, 5);
                delete window.%1;
                while (waiting.length > 0)
                    send(waiting.shift());
            };
            let searches = 0;
            let searched = 0;
            let changed = true;
            // The styles with which the rules hide what they look at, and our own call for a search, change nothing.
            const ours = record => record.attributeName === 'data-consent-search'
                || [record.target, ...record.addedNodes, ...record.removedNodes].every(
                       node => node.nodeName === 'STYLE' || node.nodeName === 'HEAD' || node.parentNode?.nodeName === 'STYLE');
            new MutationObserver(records => { changed ||= !records.every(ours); })
                .observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
            let searchers = [];
            const endSearches = (began = Infinity) => {
                searchers.filter(searcher => searcher.after < began).forEach(searcher => searcher.done());
                searchers = searchers.filter(searcher => searcher.after >= began);
            };
            const subframe = window !== window.top;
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
                if (!searching || !['report', 'init'].includes(message.type))
                    endSearches();
                waiting.push(JSON.stringify({...message, subframe}));
                flush();
            };
            new PerformanceObserver(marks => {
                if (marks.getEntriesByName('findCmpStageEnd_heuristic').length > 0) {
                    searched = searches;
                    endSearches(searches);
                }
            }).observe({entryTypes: ['mark']});
            const NativePromise = Promise;
            window.%2 = () => new NativePromise(done => {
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
        })();
    )js")
                                      .arg(bindingName, searchName)
        + resource("autoconsent/dist/autoconsent.playwright.js");
    static std::map<Netprefs::Cookies, QString> scripts;
    QString& script = scripts[choice];
    if (script.isEmpty())
        script = common + initialization(choice) + ";\n";
    return script;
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
    };

    static constexpr qsizetype maximumMessage = 64 << 10;
    static constexpr int maximumMessages = 2000;
    static constexpr size_t maximumDocuments = 100;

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
        if (text.size() > maximumMessage || ++messages > maximumMessages
            || (!frames.contains(document) && frames.size() >= maximumDocuments))
            co_return QString();
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        Frame& frame = frames[document];
        frame.subframe = message["subframe"].toBool();
        const QString type = message["type"].toString();
        if (type == "report") {
            frame.lifecycle = message["state"]["lifecycle"].toString();
            frame.hiding = message["state"]["prehideOn"].toBool();
        }
        answered |= type == "autoconsentDone" || (hides && type == "popupFound");
        changed.resolve();
        // The platform's banner may still be on its way.
        if (type == "cmpDetected" && isSearching(frame))
            frame.lifecycle = "cmpDetected";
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
        return frame.evaluating == 0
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

    static Task<> search(std::shared_ptr<BrowserPage> page, Document document, std::set<Document>* searched)
    {
        try {
            co_await page->evaluate(QString(searchName) + "()", document);
            searched->insert(document);
        } catch (const Error&) {
            // The frame has gone on to another document, or away.
        }
    }
};

CookieBanners::CookieBanners(Netprefs::Cookies choice) : m_choice(choice), m_frames(std::make_shared<Frames>())
{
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
