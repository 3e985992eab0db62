#include <BrowserTestSupport/BrowserProcesses.h>
#include <BrowserTestSupport/WebServer.h>
#include <Lensbase/WebCapture.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QFile>

using namespace lumagrid;

namespace {

constexpr auto green = "#00ff00";
constexpr auto red = "#ff0000";

class WebCaptureTest : public testing::Test {
protected:
    using Wait = Netprefs::Wait;

    ~WebCaptureTest() override { resetDependencies(DependencyContext::test); }

    static Task<Image> capturing(const QUrl& url, Netprefs options = {.device = Netprefs::Device::mobile})
    {
        return WebCapture::captureInNewBrowser(url, options);
    }
    static QString colorOf(const Image& image) { return image.pixels().pixelColor(200, 400).name(); }

    /// A red page that runs `script` once it has loaded; `done()` turns it green.
    QUrl pageRunning(const QString& script, const QString& html = {})
    {
        return server.servePlain("/", red,
                                 html + "<script>const done = () => document.body.style.background = 'lime';"
                                     + "onload = () => {" + script + "}</script>");
    }

    bool isAskedFor(const QString& path)
    {
        return eventually([&] { return server.requestCount(path) > 0; });
    }

    BrowserProcesses processes;
    WebServer server;
};

TEST_F(WebCaptureTest, EachDeviceLaysThePageOutAtItsSize)
{
    const QUrl url = server.serve("/", R"(<style>body { background: blue; height: 3000px }
        @media (width: 768px) and (height: 1024px) { body { background: lime } }
        @media (width: 390px) and (height: 844px) { body { background: red } }</style>)");
    using enum Netprefs::Device;
    for (const auto& [device, size, color] : {std::tuple{desktop, QSize(1920, 1080), "#0000ff"},
                                              {tablet, QSize(768, 1024), green},
                                              {mobile, QSize(390, 844), red}}) {
        const QImage pixels = await(capturing(url, {.device = device})).pixels();
        EXPECT_EQ(pixels.size(), size);
        EXPECT_EQ(pixels.pixelColor(size.width() - 2, 10).name(), color) << "a scroll bar, or the wrong layout";
    }
    EXPECT_EQ(failureOf([&] { await(capturing(url, {.delay = 75})); }), "Delay must be between 0 and 60 seconds.");
}

TEST_F(WebCaptureTest, AFullPageKeepsItsViewportUnitsUpToTheSizeLimit)
{
    const auto pageOf = [&](int height) {
        return server.servePlain(
            "/", "white",
            QString("<div style='height:100vh;background:red'></div>"
                    "<div style='height:%1px;background:lime'></div><script>scrollTo(0, 500)</script>")
                .arg(height - 1080));
    };
    const QImage pixels = await(capturing(pageOf(16'000), {.fullPage = true})).pixels();
    ASSERT_EQ(pixels.size(), QSize(1920, 16'000));
    for (const auto& [y, color] : {std::pair{0, red}, {1079, red}, {1080, green}, {15'999, green}})
        EXPECT_EQ(pixels.pixelColor(1919, y).name(), color) << y;

    EXPECT_EQ(failureOf([&] { await(capturing(pageOf(16'001), {.fullPage = true})); }),
              "Full page exceeds the safe capture size. Choose viewport capture for this URL.");
}

TEST_F(WebCaptureTest, AFullPageShowsTheLazyImagesThatArriveInTime)
{
    ManualClock& clock = ManualClock::install();
    const WebServer::Response lime{"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                   "<rect width='10' height='10' fill='lime'/></svg>",
                                   200,
                                   {"Content-Type: image/svg+xml"}};
    server.serve("/far.svg", lime);
    server.hold("/late.svg");
    const QUrl url =
        server.servePlain("/", red, R"html(<style>img { display: block; width: 390px; height: 500px }</style>
        <div style='height:12000px'></div><img loading=lazy src=/far.svg onload="fetch('/arrived')">
        <img loading=lazy src=/late.svg>)html");
    Running capture(capturing(url, {.device = Netprefs::Device::mobile, .fullPage = true}));
    ASSERT_TRUE(isAskedFor("/late.svg") && isAskedFor("/arrived"));
    clock.advance(9.9);
    EXPECT_FALSE(capture.isDone());
    clock.advance(0.1);
    const QImage pixels = capture.result().pixels();
    ASSERT_EQ(pixels.height(), 13'000);
    EXPECT_EQ(pixels.pixelColor(200, 12'250).name(), green);
    EXPECT_EQ(pixels.pixelColor(200, 12'750).name(), red) << "an image that never came";

    const QUrl own = server.servePlain("/own", green, "<script>Promise.all = null</script>");
    EXPECT_EQ(colorOf(await(capturing(own, {.device = Netprefs::Device::mobile, .fullPage = true}))), green);
}

TEST_F(WebCaptureTest, EachWaitConditionWaitsForItsOwnMoment)
{
    server.hold("/image");
    server.hold("/data");
    const QUrl url = pageRunning(R"(document.body.style.background = 'blue';
        fetch('/data').then(() => { const request = new XMLHttpRequest; request.open('GET', '/more');
                                    request.onload = done; request.send(); }))",
                                 "<img src=/image>");
    Running load(capturing(url, {.wait = Wait::load}));
    Running idle(capturing(url, {.wait = Wait::idle}));
    EXPECT_EQ(colorOf(await(capturing(url, {.wait = Wait::dom}))), red);

    server.serve("/image", "");
    EXPECT_EQ(colorOf(load.result()), "#0000ff");

    server.hold("/more");
    server.serve("/data", "");
    ASSERT_TRUE(isAskedFor("/more"));
    // A later page that has become idle shows that enough quiet time has passed.
    await(capturing(server.servePlain("/quiet", green), {.wait = Wait::idle}));
    EXPECT_FALSE(idle.isDone());
    server.serve("/more", "");
    EXPECT_EQ(colorOf(idle.result()), green);
}

TEST_F(WebCaptureTest, ARequestThatFailsAtOnceLeavesTheNetworkIdle)
{
    server.serve("/data", "");
    const QString unopened = "new XMLHttpRequest().send()";
    const QString sentTwice = "const r = new XMLHttpRequest; r.open('GET', '/data'); r.send(); r.send()";
    const QString brokenPromises = "Promise.prototype.finally = null; fetch('/data')";
    for (const QString& request : {unopened, sentTwice, brokenPromises}) {
        const QUrl url = pageRunning("try { " + request + " } catch {} setTimeout(done, 100)");
        EXPECT_EQ(colorOf(await(capturing(url, {.device = Netprefs::Device::mobile, .wait = Wait::idle}))), green)
            << qPrintable(request);
    }
}

TEST_F(WebCaptureTest, TheDelayFollowsTheLoad)
{
    ManualClock& clock = ManualClock::install();
    server.hold("/late");
    Running delayed(capturing(pageRunning("fetch('/late').then(() => { done(); fetch('/done') })"), {.delay = 5}));
    ASSERT_TRUE(isAskedFor("/late"));
    clock.advance(4.9);
    await(capturing(server.servePlain("/other", green)));
    server.serve("/late", "");
    ASSERT_TRUE(isAskedFor("/done"));
    EXPECT_FALSE(delayed.isDone());
    clock.advance(5);
    EXPECT_EQ(colorOf(delayed.result()), green);
}

TEST_F(WebCaptureTest, EachCookieModeTreatsTheBannerItsOwnWay)
{
    const QUrl url = server.servePlain("/", green, R"html(
        <script>const choose = color => { Cookies.remove(); document.body.style.background = color }</script>
        <div id=Cookies style='position:fixed;inset:0;background:red'>
            <button onclick="choose('black')">Accept all</button>
            <a onclick="choose('black')">Reject all offers</a>
            <button onclick="choose('blue')"> REJECT ALL </button>
            <span role=button onclick="choose('yellow')">Accept necessary cookies</span>
        </div>)html");
    using enum Netprefs::Cookies;
    for (const auto& [mode, color] :
         {std::pair{reject, "#0000ff"}, {minimal, "#ffff00"}, {hide, green}, {unchanged, red}})
        EXPECT_EQ(colorOf(await(capturing(url, {.cookies = mode}))), color);

    server.servePlain("/rejected", green);
    EXPECT_EQ(colorOf(await(capturing(server.servePlain("/", red, "<a href=/rejected>Decline</a>")))), green);
}

/// The page's own content is lime all over; a square at its top left tells what the consent cookie holds: blue while
/// there is none, lime for necessary cookies only and red for more.
QString consentPage(const QString& cookie, const QString& library)
{
    return QString(R"html(<!doctype html><body style='margin:0;background:lime'>
        <div id=choice style='position:absolute;width:40px;height:40px;background:blue'></div>
        <script>setInterval(() => {
            const stored = decodeURIComponent(document.cookie.match(/(?:^|; )%1=([^;]*)/)?.[1] ?? '');
            choice.style.background = !stored ? 'blue' : /"analytics"(:true|[,\]])/.test(stored) ? 'red' : 'lime';
        }, 20)</script>%2)html")
        .arg(cookie, library);
}

QByteArray libraryFile(const QString& path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(WebCaptureTest, BannersOfRealConsentLibrariesAreAnsweredAsAsked)
{
    const QByteArrayList script{"Content-Type: text/javascript"};
    server.serve("/klaro.js", {libraryFile(LUMAGRID_KLARO "/klaro.js"), 200, script});
    server.serve("/cookieconsent.js", {libraryFile(LUMAGRID_COOKIECONSENT "/cookieconsent.umd.js"), 200, script});
    server.serve("/cookieconsent.css",
                 {libraryFile(LUMAGRID_COOKIECONSENT "/cookieconsent.css"), 200, {"Content-Type: text/css"}});
    const QUrl pages[] = {
        server.serve("/klaro", consentPage("klaro", R"html(<script>
            var klaroConfig = {mustConsent: true, services: [{name: 'analytics', title: 'Analytics', purposes: ['analytics']}]};
            </script><script defer src=/klaro.js></script>)html")),
        server.serve("/cookieconsent", consentPage("cc_cookie", R"html(<link rel=stylesheet href=/cookieconsent.css>
            <script src=/cookieconsent.js></script><script>CookieConsent.run({
                // It would draw nothing for an automated browser.
                hideFromBots: false,
                disablePageInteraction: true,
                categories: {necessary: {enabled: true, readOnly: true}, analytics: {}},
                language: {default: 'en', translations: {en: {
                    consentModal: {title: 'We use cookies', description: 'Choose.', acceptAllBtn: 'Accept all',
                                   acceptNecessaryBtn: 'Reject all', showPreferencesBtn: 'Manage preferences'},
                    preferencesModal: {title: 'Preferences', acceptAllBtn: 'Accept all',
                                       acceptNecessaryBtn: 'Reject all', savePreferencesBtn: 'Save', sections: []}}}}
            })</script>)html")),
    };
    using enum Netprefs::Cookies;
    for (const QUrl& url : pages) {
        for (const auto& [mode, choice] : {std::pair{reject, green}, {minimal, green}, {hide, "#0000ff"}}) {
            const QImage pixels = await(capturing(url, {.device = Netprefs::Device::mobile, .cookies = mode})).pixels();
            EXPECT_EQ(pixels.pixelColor(20, 20).name(), choice) << qPrintable(url.path()) << int(mode);
            qsizetype others = 0;
            for (int y = 40; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    others += pixels.pixel(x, y) != qRgb(0, 255, 0);
            EXPECT_EQ(others, 0) << "a banner in the frame: " << qPrintable(url.path()) << int(mode);
        }
        const QImage untouched =
            await(capturing(url, {.device = Netprefs::Device::mobile, .delay = 1, .cookies = unchanged})).pixels();
        EXPECT_NE(untouched.pixelColor(200, 400).name(), green) << "no banner to answer on " << qPrintable(url.path());
    }
}

TEST_F(WebCaptureTest, BannersThatNoRuleKnowsAreFoundInShadowRootsAndFramesAndMayFadeFirst)
{
    constexpr auto banner = "position:fixed;inset:0;border:0;width:100%;height:100%;background:red";
    // The frame's own alert must not hold its load, nor the page's, up.
    server.serve("/banner",
                 QString("<body style='%1'><script>alert('Cookies!')</script>"
                         "<button onclick=\"parent.postMessage('chosen', '*')\">Reject all</button>")
                     .arg(banner));
    const std::pair<QString, QString> cases[] = {
        {"shadow",
         QString(R"html(<div id=host></div><script>
            host.attachShadow({mode: 'open'}).innerHTML =
                "<div style='%1'><button onclick='this.getRootNode().host.remove()'>Reject all</button></div>"
            </script>)html")
             .arg(banner)},
        {"frame",
         QString("<iframe style='%1' src='%2'></iframe><script>"
                 "onmessage = () => document.querySelector('iframe').remove()</script>")
             .arg(banner, server.url("/banner", "consent.test").toString())},
        {"fade",
         QString("<div id=fading style='%1;transition:opacity 400ms'><button onclick=\"fading.style.opacity = "
                 "0; fading.ontransitionend = () => fading.remove()\">Reject all</button></div>")
             .arg(banner)},
    };
    for (const auto& [name, html] : cases) {
        const QUrl url = server.servePlain('/' + name, green, html);
        EXPECT_EQ(
            colorOf(await(capturing(url, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::reject}))),
            green)
            << qPrintable(name);
        EXPECT_EQ(colorOf(await(
                      capturing(url, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::unchanged}))),
                  red)
            << qPrintable(name);
    }
}

TEST_F(WebCaptureTest, BlockedHostsAreNeverAskedFromPageOrFrame)
{
    const auto address = [&](const char* path, const char* host) { return server.url(path, host).toString(); };
    const QString requests = QString("<img src='%1'><script src='%2'></script><img src='%3?doubleclick.net'>")
                                 .arg(address("/ad", "a.doubleclick.net"), address("/tracker", "hotjar.com"),
                                      address("/harmless", "notdoubleclick.net"));
    server.serve("/frame", requests);
    const QUrl urls[] = {server.serve("/page", requests),
                         server.serve("/framing", "<iframe src='" + address("/frame", "other.test") + "'></iframe>")};

    for (const auto& [ads, trackers] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        for (const QUrl& url : urls) {
            const qsizetype before = server.requests().size();
            await(capturing(url, {.device = Netprefs::Device::mobile, .blockAds = ads, .blockTrackers = trackers}));
            const auto isAsked = [&](const QString& path) {
                return std::ranges::count(server.requests().mid(before), path, &WebServer::Request::path) > 0;
            };
            EXPECT_EQ(isAsked("/ad"), !ads);
            EXPECT_EQ(isAsked("/tracker"), !trackers);
            EXPECT_TRUE(isAsked("/harmless"));
        }
    }
}

TEST_F(WebCaptureTest, NoPageHoldsItsSlotForEver)
{
    ManualClock& clock = ManualClock::install();
    const QString timedOut = "Page load timed out: 127.0.0.1";
    const QString spin = "const r = new XMLHttpRequest; r.open('GET', '/%1', false); r.send(); for (;;);";
    server.hold("/image");
    const std::pair<QString, QString> cases[] = {
        {"image", "<img src=/image>"},
        {"parser", "<script>" + spin.arg("parser") + "</script>"},
        {"click", "<button onclick=\"" + spin.arg("click") + "\">Reject</button>"},
    };
    for (const auto& [path, html] : cases) {
        Running capture(capturing(server.serve("/", html)));
        ASSERT_TRUE(isAskedFor('/' + path));
        clock.advance(29.9);
        EXPECT_FALSE(capture.isDone());
        clock.advance(0.1);
        EXPECT_EQ(failureOf([&] { capture.result(); }), timedOut) << qPrintable(path);
    }
    EXPECT_TRUE(eventually([&] { return server.waitingCount() == 0 && processes.ids("=renderer").size() <= 1; }));
}

TEST_F(WebCaptureTest, ANetworkThatNeverRestsTimesOut)
{
    /// Only the short waits between two probes pass, and at once.
    struct HurriedClock : ManualClock {
        double now() const override { return hurried; }
        Task<> sleep(double seconds) override
        {
            hurried += seconds < 1 ? seconds : 0;
            return ManualClock::sleep(seconds < 1 ? 0 : seconds);
        }
        double hurried = 0;
    };
    const Clock& clock = useDependency<Clock, HurriedClock>();
    server.hold("/data");
    EXPECT_EQ(failureOf([&] { await(capturing(pageRunning("fetch('/data')"), {.wait = Wait::idle})); }),
              "Network idle timed out.");
    EXPECT_NEAR(clock.now(), 30, 0.2);
}

TEST_F(WebCaptureTest, CancellingWaitsForNothingAndClosesThePage)
{
    Running capture(capturing(server.hold("/")));
    ASSERT_TRUE(isAskedFor("/"));
    capture.cancel();
    settle();
    EXPECT_TRUE(capture.isDone());
    EXPECT_THROW(capture.result(), CancellationError);
    EXPECT_TRUE(eventually([&] { return server.waitingCount() == 0; }));
}

} // namespace
