#include "CookieBanners.h"

#include <Flow/Clock.h>
#include <Flow/Promise.h>
#include <Storage/Error.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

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
    QFile file(":/autoconsent/" + path);
    if (!file.open(QFile::ReadOnly))
        throw Error("The cookie banner rules are missing from this build.");
    return file.readAll();
}

/// The rules' own script, which reports to us through the binding and learns its configuration in answer.
///
/// The rules look for a banner again after each change to the document, and `search()` makes one, so that a banner
/// drawn at the load is not missed. It ends at once when nothing has changed since the last search found nothing,
/// else once a search begun after it has found nothing (the timings of the rules tell), once they have found something,
/// or after a while if the page's own scripts break the rules.
const QString& frameScript()
{
    static const QString script = QString(R"js(
        (() => {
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
            new MutationObserver(() => { changed = true; })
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
        + resource("dist/autoconsent.playwright.js");
    return script;
}

QString initialization(Netprefs::Cookies choice)
{
    // "Hide only" makes no choice: the rules' own hiding of the banners that they know stays for the snapshot. They
    // end that hiding themselves once they have answered a banner or found none, which also tells that they are done.
    const bool hides = choice == Netprefs::Cookies::hide;
    const QJsonObject config{{"enabled", true},
                             {"autoAction", hides ? QJsonValue() : QJsonValue("optOut")},
                             {"enablePrehide", true},
                             {"prehideTimeout", 600'000},
                             {"isMainWorld", true},
                             {"performanceLoggingEnabled", true},
                             {"logs", QJsonObject{{"errors", false}}}};
    static const QString rules = resource("rules/compact-rules.json");
    return "autoconsentReceiveMessage({type: 'initResp', config: "
        + QJsonDocument(config).toJson(QJsonDocument::Compact) + ", rules: {compact: " + rules + "}})";
}

/// Every element of the document, those in open shadow roots too.
constexpr auto everyElement =
    "const everything = root => Array.from(root.querySelectorAll('*'), e => e.shadowRoot ? [e, "
    "...everything(e.shadowRoot)] : [e]).flat();";

QString clickScript(const QString& pattern)
{
    return QString(everyElement) + "everything(document).filter(e=>e.matches('button,[role=button],a')&&new RegExp('"
        + pattern + "','i').test(e.textContent.trim())).forEach(e=>e.click());void(0)";
}

/// For banners that no rule knows.
QString fallbackScript(Netprefs::Cookies choice)
{
    switch (choice) {
    case Netprefs::Cookies::reject:
        return clickScript("^(reject( all)?|decline( all)?|deny( all)?|refuse( all)?|only necessary)$");
    case Netprefs::Cookies::minimal:
        return clickScript(
            "^(accept (necessary|essential|minimal)( cookies)?|necessary only|essential only|save preferences)$");
    case Netprefs::Cookies::hide:
        return QString(everyElement)
            + "everything(document).filter(e=>e.matches('[id*=cookie i],[class*=cookie-banner i],[id*=consent-banner "
              "i]')).forEach(e=>e.style.setProperty('display','none','important'));void(0)";
    case Netprefs::Cookies::unchanged: break;
    }
    return {};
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
    };

    QString initialization;
    bool hides = false;
    std::map<Document, Frame> frames;
    /// A rule has dealt with a banner somewhere on the page.
    bool answered = false;
    Promise<> changed;

    QString receive(const Document& document, const QString& text)
    {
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
        return type == "init" ? initialization : QString();
    }

    /// The rules of a frame are neither starting nor dealing with a banner: they have found none so far, have
    /// answered one, have given up, or know the platform but found it showing no banner.
    bool isQuiet(const Frame& frame) const
    {
        static const QStringList quiet{"started", "nothingDetected", "done", "optOutSucceeded", "optOutFailed"};
        return quiet.contains(frame.lifecycle) || (hides && frame.lifecycle == "openPopupDetected")
            || (frame.lifecycle == "cmpDetected" && !frame.hiding);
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
    if (choice != Netprefs::Cookies::unchanged)
        m_frames->initialization = initialization(choice);
    m_frames->hides = choice == Netprefs::Cookies::hide;
}

void CookieBanners::prepare(BrowserPage::Settings& settings) const
{
    if (m_choice == Netprefs::Cookies::unchanged)
        return;
    settings.frameScript = frameScript();
    settings.bindingName = bindingName;
    settings.received = [frames = m_frames](const Document& document, const QString& text) {
        return frames->receive(document, text);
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
    const auto everywhere = [&](const QString& script) -> Task<> {
        co_await page->evaluate(script);
        for (const auto& [document, frame] : m_frames->frames) {
            try {
                if (frame.subframe)
                    co_await page->evaluate(script, document);
            } catch (const Error&) {
                // The frame has gone on to another document, or away.
            }
        }
    };
    if (!m_frames->answered)
        co_await everywhere(fallbackScript(m_choice));
    try {
        co_await everywhere(fadeWait);
    } catch (const Error&) {
        // A page whose own scripts break the wait is captured as it stands.
    }
}

} // namespace lumagrid
