#include "WebCapture.h"

#include "BlockLists.h"
#include "CookieBanners.h"

#include <Browser/Browser.h>
#include <Flow/Clock.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid::WebCapture {

namespace {

constexpr double idleDeadline = 30;
constexpr double idlePollInterval = 0.1;
constexpr double maximumPageHeight = 16'000;
constexpr double maximumPageArea = 32'000'000;
constexpr double lazyImageDeadline = 10;
/// Long enough for a banner whose text the page fetches once it has loaded; a request that never ends holds no more.
constexpr double bannerRequestDeadline = 2;

// Each request is counted down once, on whichever way it ends: a call that throws at once, or an XMLHttpRequest
// sent twice, would otherwise keep the page busy for ever. The page's own scripts may replace what is used here.
constexpr auto activityScript = R"js(
    const activity = window.__shotActivity = {pending: 0, last: performance.now()};
    const touch = () => { activity.last = performance.now(); };
    const then = Promise.prototype.then;
    const track = (request) => {
        activity.pending++;
        touch();
        let ended = false;
        const end = () => {
            if (!ended)
                activity.pending--;
            ended = true;
            touch();
        };
        try {
            return request(end);
        } catch (error) {
            end();
            throw error;
        }
    };
    const fetch = window.fetch;
    window.fetch = function (...args) {
        return track(end => then.call(fetch.apply(this, args), response => { end(); return response; },
                                      error => { end(); throw error; }));
    };
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.send = function (...args) {
        return track(end => {
            this.addEventListener('loadend', end, {once: true});
            return send.apply(this, args);
        });
    };
    new PerformanceObserver(touch).observe({entryTypes: ['resource']});
)js";

// A lazy image far below the viewport never loads by itself, and a full page shows it as a reader who scrolls does.
constexpr auto lazyImageLoad = R"js(
    Promise.all(Array.from(document.querySelectorAll('img[loading=lazy]'), image => {
        image.loading = 'eager';
        return image.complete || new Promise(done => {
            image.addEventListener('load', done, {once: true});
            image.addEventListener('error', done, {once: true});
        });
    })).then(() => true)
)js";

constexpr auto idleProbe = "window.__shotActivity.pending===0 && performance.now()-window.__shotActivity.last>=500";
constexpr auto heightProbe = "Math.max(document.documentElement.scrollHeight, document.body?.scrollHeight||0)";

constexpr auto requestsEndedProbe = "!(window.__shotActivity?.pending > 0)";

/// Whether `probe` comes true in the page within `seconds`.
Task<bool> comesTrue(std::shared_ptr<BrowserPage> page, QString probe, double seconds)
{
    const double deadline = dependency<Clock>().now() + seconds;
    while (!(co_await page->evaluate(probe)).toBool()) {
        if (dependency<Clock>().now() >= deadline)
            co_return false;
        co_await sleepFor(idlePollInterval);
    }
    co_return true;
}

/// Nothing when the page does not tell.
Task<std::optional<int>> fullHeight(std::shared_ptr<BrowserPage> page, int width)
{
    try {
        co_await withTimeout(lazyImageDeadline, page->evaluate(lazyImageLoad));
    } catch (const std::exception&) {
        // Images still on their way, or a page whose own scripts break this, are captured as they stand.
    }
    const double height = (co_await page->evaluate(heightProbe)).toDouble();
    if (height > maximumPageHeight || width * height > maximumPageArea)
        throw CaptureError::invalid("Full page exceeds the safe capture size. Choose viewport capture for this URL.");
    co_return height >= 1 ? std::optional(qRound(height)) : std::nullopt;
}

/// The status that the server answered the page's address with, or 0 where the browser does not say.
constexpr auto statusProbe = "performance.getEntriesByType('navigation')[0]?.responseStatus ?? 0";

Task<Page> capture(QUrl url, Netprefs options)
{
    const QSize size = viewport(options.device);
    const CookieBanners banners(options.cookies);
    BrowserPage::Settings settings{size, activityScript,
                                   co_await dependency<BlockLists>().filter(options.blockAds, options.blockTrackers)};
    banners.prepare(settings);
    const auto page = co_await dependency<Browser>().openPage(settings);
    using Stage = BrowserPage::Stage;
    co_await page->load(url, options.wait == Netprefs::Wait::dom ? Stage::parsed : Stage::loaded);
    if (options.wait == Netprefs::Wait::idle && !co_await comesTrue(page, idleProbe, idleDeadline))
        throw CaptureError::invalid("Network idle timed out.");
    co_await sleepFor(options.delay);
    // A banner that comes just after the load is answered or hidden as well, once its request has ended; a network
    // that has come to rest has none in flight, and a capture at the parse is asked not to wait.
    if (options.wait == Netprefs::Wait::load && options.cookies != Netprefs::Cookies::unchanged)
        co_await comesTrue(page, requestsEndedProbe, bannerRequestDeadline);
    co_await banners.settle(page);
    co_await page->applyFilter();

    std::optional<int> height;
    if (options.fullPage)
        height = co_await fullHeight(page, size.width());
    const QString note = noteOnStatus((co_await page->evaluate(statusProbe)).toInt());
    co_return Page(Image(co_await page->snapshot(height)), note);
}

} // namespace

QString noteOnStatus(int status)
{
    static const QHash<int, QString> reasons{
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {410, "Gone"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    if (status < 400 || status > 599)
        return {};
    const QString reason = reasons.value(status);
    return QString("The server answered %1%2; the screenshot shows its error page.")
        .arg(status)
        .arg(reason.isEmpty() ? QString() : " " + reason);
}

Task<Page> captureInNewBrowser(QUrl url, Netprefs options)
{
    options.validate();
    try {
        co_return co_await capture(url, options);
    } catch (const TimeoutError&) {
        throw CaptureError::invalid("Page load timed out: " + hostName(url, "website"));
    }
}

} // namespace lumagrid::WebCapture
