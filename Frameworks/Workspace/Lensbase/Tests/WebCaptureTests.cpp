#include <BrowserTestSupport/BrowserProcesses.h>
#include <BrowserTestSupport/WebServer.h>
#include <Lensbase/BlockLists.h>
#include <Lensbase/WebCapture.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QDir>
#include <QFile>

using namespace lumagrid;

namespace {

constexpr auto green = "#00ff00";
constexpr auto red = "#ff0000";

class WebCaptureTest : public testing::Test {
protected:
    using Wait = Netprefs::Wait;

    ~WebCaptureTest() override { resetDependencies(DependencyContext::test); }

    static Task<Image> capturing(QUrl url, Netprefs options = {.device = Netprefs::Device::mobile})
    {
        co_return (co_await WebCapture::captureInNewBrowser(url, options)).image;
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

TEST_F(WebCaptureTest, APageThatTheServerAnsweredWithAnErrorIsCapturedWithANoteOnIt)
{
    const Netprefs options{.device = Netprefs::Device::mobile};
    struct Case {
        int status;
        const char* note;
    };
    for (const auto [status, note] :
         {Case{404, "The server answered 404 Not Found; the screenshot shows its error page."},
          {503, "The server answered 503 Service Unavailable; the screenshot shows its error page."},
          {200, ""}}) {
        const QString path = QString("/%1").arg(status);
        const QUrl url =
            server.serve(path, {QString("<body style='background: %1'>Answer</body>").arg(red).toUtf8(), status});
        const WebCapture::Page page = await(WebCapture::captureInNewBrowser(url, options));
        EXPECT_EQ(colorOf(page.image), red);
        EXPECT_EQ(page.note, note);
    }
    EXPECT_EQ(WebCapture::noteOnStatus(599), "The server answered 599; the screenshot shows its error page.");
    EXPECT_EQ(WebCapture::noteOnStatus(302), "");
}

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
    EXPECT_EQ(colorOf(await(capturing(server.servePlain(
                  "/", red, "<p style='position:fixed;bottom:0'>We use cookies. <a href=/rejected>Decline</a>")))),
              green);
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

/// Whether the page is lime all over but for the square at its top left, whose color it returns.
QString choiceOnCleanPage(const QImage& pixels)
{
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = y < 40 ? 40 : 0; x < pixels.width(); ++x)
            if (pixels.pixel(x, y) != qRgb(0, 255, 0))
                return QString("a banner at %1, %2").arg(x).arg(y);
    return pixels.pixelColor(20, 20).name();
}

/// A page of `html` that is lime all over but for a square at its top left, whose color `state` tells: blue while the
/// library has stored nothing, lime for a refusal or only what is needed, red for consent to all, yellow for a notice
/// acknowledged. `cookie(name)` and `localStorage` are there for `state` to read.
QString libraryPage(const QString& state, const QString& html)
{
    return QString(R"html(<!doctype html><body style='margin:0;background:lime'>
        <div id=choice style='position:absolute;width:40px;height:40px;background:blue;z-index:100000'></div>
        <script>
            const cookie = name => decodeURIComponent(document.cookie.match(new RegExp(`(?:^|; )${name}=([^;]*)`))?.[1] ?? '');
            setInterval(() => choice.style.background = (%1) || 'blue', 20);
        </script>%2)html")
        .arg(state, html);
}

/// Serves each file of `folder` under `prefix`.
void serveFolder(WebServer& server, const QString& prefix, const QString& folder)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QByteArray type = name.endsWith(".css") ? "text/css"
            : name.endsWith(".json")                  ? "application/json"
                                                      : "text/javascript";
        server.serve(prefix + name, {libraryFile(folder + '/' + name), 200, {"Content-Type: " + type}});
    }
}

TEST_F(WebCaptureTest, BannersOfEightMoreConsentLibrariesAreAnsweredOrHidden)
{
    serveFolder(server, "/cookieconsent/", LUMAGRID_COOKIECONSENT_CLASSIC "/build");
    serveFolder(server, "/cookie-notice/", LUMAGRID_COOKIE_NOTICE "/dist");
    serveFolder(server, "/cookies-eu-banner/", LUMAGRID_COOKIES_EU_BANNER "/dist");
    serveFolder(server, "/cookie-consent-js/", LUMAGRID_COOKIE_CONSENT_JS "/src");
    serveFolder(server, "/cookie-consent-content/", LUMAGRID_COOKIE_CONSENT_JS "/cookie-consent-content");
    serveFolder(server, "/orejime/", LUMAGRID_OREJIME "/dist");
    serveFolder(server, "/porsche/", LUMAGRID_PORSCHE_BANNER "/dist/cookie-consent-banner");
    serveFolder(server, "/hb/", LUMAGRID_HB_COOKIE_LAW_BANNER);
    serveFolder(server, "/cookiealert/", LUMAGRID_COOKIE_ALERT);
    struct Case {
        const char* name;
        QString state;
        QString html;
        const char* answered;
        double delay = 0;
    };
    const Case cases[] = {
        // An opt-in bar, which leaves a "Cookie Policy" tab to reopen it.
        {"cookieconsent", "({deny: 'lime', allow: 'red', dismiss: 'yellow'})[cookie('cookieconsent_status')]",
         R"html(<link rel=stylesheet href=/cookieconsent/cookieconsent.min.css>
            <script src=/cookieconsent/cookieconsent.min.js></script><script>
            addEventListener('load', () => cookieconsent.initialise({type: 'opt-in', revokable: true, content: {
                message: 'This website uses cookies to ensure you get the best experience.', allow: 'Allow cookies',
                deny: 'Decline', link: 'Learn more', href: '/privacy'}}))</script>)html",
         green},
        // A notice with nothing but "OK".
        {"cookie-notice", "cookie('cookie_notice') && 'yellow'",
         "<script src=/cookie-notice/cookie.notice.min.js></script><script>new cookieNoticeJS({})</script>", "#ffff00"},
        {"cookies-eu-banner", "({false: 'lime', true: 'red'})[cookie('hasConsent')]",
         R"html(<template id=cookies-eu-banner-template><div id=cookies-eu-banner style='position:fixed;bottom:0;
            left:0;right:0;padding:10px;background:white'>By continuing to visit this site, you accept the use of
            cookies by Google Analytics for statistical purposes. <button id=cookies-eu-reject>Reject</button>
            <button id=cookies-eu-accept>Accept</button></div></template>
            <script src=/cookies-eu-banner/cookies-eu-banner.global.js></script>
            <script>CookiesEuBanner.createCookiesBanner({onAccept: () => {}})</script>)html",
         green},
        // "Only accept technically necessary cookies", in a dialog whose text comes from a file of its own.
        {"cookie-consent-js", "({false: 'lime', true: 'red'})[cookie('cookie-consent-tracking-allowed')]",
         R"html(<link rel=stylesheet href=/cookie-consent-js/cookie-consent.css>
            <script src=/cookie-consent-js/cookie-consent.js></script>
            <script>new CookieConsent({contentUrl: '/cookie-consent-content', privacyPolicyUrl: '/privacy', lang: 'en'})
            </script>)html",
         green},
        {"orejime", "cookie('eu-consent') && (/\"analytics\":true/.test(cookie('eu-consent')) ? 'red' : 'lime')",
         R"html(<link rel=stylesheet href=/orejime/orejime-standard.css><script>window.orejimeConfig = {
                privacyPolicyUrl: '/privacy', purposes: [{id: 'analytics', title: 'Analytics', cookies: []}]}</script>
            <script src=/orejime/orejime-standard-en.js></script>)html",
         green},
        // A web component that slides in, with "Continue with technically required cookies only".
        {"porsche",
         "cookie('cookies_accepted_categories') && (/analytics/.test(cookie('cookies_accepted_categories')) ? 'red' : "
         "'lime')",
         R"html(<script type=module src=/porsche/cookie-consent-banner.esm.js></script>
            <cookie-consent-banner btn-label-accept-and-continue='Agree and continue'
                btn-label-only-essential-and-continue='Continue with technically required cookies only'
                btn-label-persist-selection-and-continue='Save selection and continue'
                btn-label-select-all-and-continue='Select all and continue' content-settings-description='Choose.'>
                We use cookies and similar technologies to provide certain features.
                <a href=/privacy>Privacy Policy</a></cookie-consent-banner>
            <script>document.querySelector('cookie-consent-banner').availableCategories = [
                {key: 'technically_required', label: 'Technically necessary', description: 'Needed.', isMandatory: true},
                {key: 'analytics', label: 'Analytics', description: 'Measures.'}]</script>)html",
         // It draws itself only once it has loaded a part of itself after the page.
         green, 1},
        // A web component drawn in a shadow root.
        {"hb-cookie-law-banner", "({no: 'lime', yes: 'red'})[localStorage.getItem('cookielaw')]",
         R"html(<script src=/hb/main.iife.js></script>
            <hb-cookie-law-banner allowdecline=yes i18nlang=en cookielawuri4more=/privacy></hb-cookie-law-banner>)html",
         green},
        // "I agree" is all it offers, which is no answer for either mode: hidden.
        {"cookiealert", "cookie('acceptCookies') && 'red'",
         R"html(<link rel=stylesheet href=/cookiealert/cookiealert.css>
            <div class='alert text-center cookiealert' role=alert><b>Do you like cookies?</b> We use cookies to
                ensure you get the best experience on our website. <a href=/privacy>Learn more</a>
                <button type=button class='btn btn-primary btn-sm acceptcookies'>I agree</button></div>
            <script src=/cookiealert/cookiealert.js></script>)html",
         "#0000ff"},
    };
    using enum Netprefs::Cookies;
    for (const auto& [name, state, html, answered, delay] : cases) {
        const QUrl url = server.serve(QString("/") + name, libraryPage(state, html));
        for (const auto& [mode, expected] : {std::pair{reject, answered}, {minimal, answered}, {hide, "#0000ff"}}) {
            const Netprefs options{.device = Netprefs::Device::mobile, .delay = delay, .cookies = mode};
            EXPECT_EQ(choiceOnCleanPage(await(capturing(url, options)).pixels()), expected) << name << ' ' << int(mode);
        }
        const Netprefs untouched{.device = Netprefs::Device::mobile, .delay = 1, .cookies = unchanged};
        EXPECT_NE(choiceOnCleanPage(await(capturing(url, untouched)).pixels()), "#0000ff")
            << name << " shows no banner";
    }
}

TEST_F(WebCaptureTest, BannersInTheStylesOfLargePlatformsAreAnsweredOrHiddenWithAllTheyLeave)
{
    // The square tells what the page heard: blue nothing, lime a refusal or only what is needed, red consent to all,
    // yellow a notice acknowledged.
    const auto page = [](const QString& html) {
        return QString(R"html(<!doctype html><body style='margin:0;background:lime'>
            <div id=choice style='position:absolute;width:40px;height:40px;background:blue'></div>
            <script>const choose = color => choice.style.background = color</script>%1)html")
            .arg(html);
    };
    server.serve("/message", R"html(<body style='margin:0;background:white'>
        <p>We care about your privacy. We and our partners use cookies to personalise ads.</p>
        <button onclick="parent.postMessage('red', '*')">Accept</button>
        <button onclick="parent.postMessage('lime', '*')">Reject</button>)html");
    constexpr auto dialog = R"html(
        <div class=backdrop style='position:fixed;inset:0;background:rgba(0,0,0,.6);z-index:10'></div>
        <div role=dialog style='position:fixed;top:20%;left:10%;right:10%;background:white;padding:20px;z-index:11'>
            <h2>We value your privacy</h2>
            <p>We and our partners store and access information on your device, such as cookies.</p>
            <button onclick="decide('red')">Accept All</button><button onclick="decide('lime')">Reject All</button>
            <button>Customise</button></div>
        <script>document.documentElement.style.overflow = 'hidden';</script>)html";
    struct Case {
        const char* name;
        QString html;
        const char* rejecting;
        const char* minimizing;
    };
    const Case cases[] = {
        {"overlay", dialog + QString(R"html(<script>const decide = color => {
             choose(color);
             document.querySelectorAll('.backdrop, [role=dialog]').forEach(e => e.remove());
             document.documentElement.style.overflow = '';
         }</script>)html"),
         green, green},
        // The platform removes its dialog and forgets its backdrop.
        {"backdrop",
         dialog
             + QString("<script>const decide = color => { choose(color); "
                       "document.querySelector('[role=dialog]').remove() }</script>"),
         green, green},
        {"component", R"html(<consent-banner></consent-banner><script>
            customElements.define('consent-banner', class extends HTMLElement {
                connectedCallback() {
                    const root = this.attachShadow({mode: 'open'});
                    root.innerHTML = `<style>:host { position: fixed; bottom: 0; left: 0; right: 0; padding: 16px;
                                                     background: #333; color: white; z-index: 5 }</style>
                        <p>This site uses cookies and similar technologies.</p><button id=all>Accept all</button>
                        <button id=required>Continue with technically required cookies only</button>`;
                    root.getElementById('all').onclick = () => { choose('red'); this.remove(); };
                    root.getElementById('required').onclick = () => { choose('lime'); this.remove(); };
                }
            })</script>)html",
         green, green},
        {"frame",
         QString(
             R"html(<div id=sp_message_container style='position:fixed;inset:0;background:rgba(0,0,0,.5);z-index:10'>
            <iframe title='Consent message' src='%1' style='position:absolute;left:5%;top:20%;width:90%;height:300px;
                    border:0;background:white'></iframe></div>
            <script>onmessage = message => { choose(message.data); sp_message_container.remove(); }</script>)html")
             .arg(server.url("/message", "cmp.test").toString()),
         green, green},
        {"notice", R"html(<div style='position:fixed;bottom:0;left:0;right:0;background:#222;color:#eee;padding:12px'>
            This website uses cookies to ensure you get the best experience. <a href=/policy>Learn more</a>
            <button onclick="choose('yellow'); this.parentNode.remove()">Got it!</button></div>)html",
         "#ffff00", "#ffff00"},
        // After the choice, a floating button stays to change it.
        {"tab", R"html(<div id=banner style='position:fixed;bottom:0;left:0;right:0;background:white;padding:12px'>
            We use cookies for analytics. <button onclick="decide('red')">Allow all</button>
            <button onclick="decide('lime')">Decline</button></div>
            <script>const decide = color => {
                choose(color);
                banner.remove();
                document.body.insertAdjacentHTML('beforeend', `<button style='position:fixed;bottom:8px;left:8px;
                    padding:8px;background:#335;color:white'>Cookie settings</button>`);
            }</script>)html",
         green, green},
        {"returning", R"html(<a href=/choices style='position:fixed;bottom:8px;right:8px;padding:8px;background:#335;
            color:white'>Privacy choices</a>)html",
         "#0000ff", "#0000ff"},
    };
    using enum Netprefs::Cookies;
    for (const auto& [name, html, rejecting, minimizing] : cases) {
        const QUrl url = server.serve(QString("/") + name, page(html));
        for (const auto& [mode, expected] : {std::pair{reject, rejecting}, {minimal, minimizing}, {hide, "#0000ff"}})
            EXPECT_EQ(choiceOnCleanPage(
                          await(capturing(url, {.device = Netprefs::Device::mobile, .cookies = mode})).pixels()),
                      expected)
                << name << ' ' << int(mode);
        EXPECT_NE(choiceOnCleanPage(
                      await(capturing(url, {.device = Netprefs::Device::mobile, .cookies = unchanged})).pixels()),
                  "#0000ff")
            << name << " shows no banner";
    }
}

TEST_F(WebCaptureTest, OrdinaryPagesLookTheSameInEveryMode)
{
    const QString pages[] = {
        // A shop, with a sticky header, a chat button and a fixed footer that link to the policies.
        R"html(<body style='margin:0;font:16px sans-serif'>
            <header style='position:sticky;top:0;background:#eee;padding:8px'>Shop · <a href=/privacy>Privacy</a>
                · <a href=/cart>Cart</a> <button>Sign in</button></header>
            <main>)html"
            + QString("<p>Blue mug, 12 €. <button>Add to cart</button></p>").repeated(20) + R"html(</main>
            <button style='position:fixed;bottom:60px;right:8px;border-radius:20px'>Chat with us</button>
            <footer style='position:fixed;bottom:0;left:0;right:0;background:#333;color:white;padding:8px'>
                © Shop · <a href=/privacy>Privacy policy</a> · <a href=/cookies>Cookie policy</a> · Terms</footer>)html",
        // An article about the baked kind, with a sticky box and a backdrop of its own behind everything.
        R"html(<body style='margin:0;font:16px serif'>
            <div style='position:fixed;inset:0;background:linear-gradient(#fed,#def);z-index:-1'></div>
            <aside id=cookie-recipes style='position:sticky;top:0;background:#fff8;padding:8px'>Chocolate chip cookies: we use butter,
                sugar and flour. <button>Print the recipe</button> <a href=/no>Decline the invitation</a></aside>
            )html"
            + QString("<p>Let the dough rest before you bake the cookies.</p>").repeated(30),
        // A form whose sticky bar speaks of personal data.
        R"html(<body style='margin:0;font:16px sans-serif'><form style='padding:8px'>
            <label>Name <input></label><label>Mail <input></label>
            <button type=button onclick="document.body.style.background = 'red'">Decline</button></form>
            <div style='position:fixed;bottom:0;left:0;right:0;background:#ddd;padding:8px'>We process your personal
                data as our privacy policy says. <button>Submit</button> <button>Cancel</button></div>)html",
    };
    using enum Netprefs::Cookies;
    for (const QString& html : pages) {
        const QUrl url = server.serve("/", html);
        const QImage untouched = await(capturing(url, {.fullPage = true, .cookies = unchanged})).pixels();
        for (const auto mode : {reject, minimal, hide})
            EXPECT_EQ(await(capturing(url, {.fullPage = true, .cookies = mode})).pixels(), untouched)
                << int(mode) << qPrintable(html.left(60));
    }
}

TEST_F(WebCaptureTest, BannersThatNoRuleKnowsAreFoundInShadowRootsAndFramesAndMayFadeFirst)
{
    constexpr auto banner = "position:fixed;inset:0;border:0;width:100%;height:100%;background:red";
    // The frame's own alert must not hold its load, nor the page's, up.
    server.serve("/banner",
                 QString("<body style='%1'><script>alert('Cookies!')</script>We use cookies."
                         "<button onclick=\"parent.postMessage('chosen', '*')\">Reject all</button>")
                     .arg(banner));
    const std::pair<QString, QString> cases[] = {
        {"shadow",
         QString(R"html(<div id=host></div><script>
            host.attachShadow({mode: 'open'}).innerHTML =
                "<div style='%1'>We use cookies.<button onclick='this.getRootNode().host.remove()'>Reject all</button></div>"
            </script>)html")
             .arg(banner)},
        {"frame",
         QString("<iframe style='%1' src='%2'></iframe><script>"
                 "onmessage = () => document.querySelector('iframe').remove()</script>")
             .arg(banner, server.url("/banner", "consent.test").toString())},
        {"fade",
         QString("<div id=fading style='%1;transition:opacity 400ms'>We use cookies.<button onclick=\"fading.style."
                 "opacity = 0; fading.ontransitionend = () => fading.remove()\">Reject all</button></div>")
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

/// What this process holds now, and the most that it has held since the last call, in megabytes.
std::pair<double, double> memory()
{
    QFile status("/proc/self/status");
    status.open(QFile::ReadOnly);
    const QString fields = status.readAll();
    const auto field = [&](const char* name) {
        return fields.section(name, 1).trimmed().section(' ', 0, 0).toDouble() / 1024;
    };
    QFile peak("/proc/self/clear_refs");
    if (peak.open(QFile::WriteOnly))
        peak.write("5");
    return {field("VmRSS:"), field("VmHWM:")};
}

TEST_F(WebCaptureTest, APageCanNeitherReachNorFloodTheConsentChannel)
{
    // Every name that the page could find the sender under, its own and those of a fresh frame whose document no
    // frame script has seen, is called 5,000 times.
    const QUrl flooding = server.servePlain("/flooding", green, R"html(<script>
        const frame = document.body.appendChild(document.createElement('iframe')).contentWindow;
        const senders = [window, frame].flatMap(w => Object.getOwnPropertyNames(w)
            .filter(name => /consent|lumagrid/i.test(name) && typeof w[name] === 'function').map(name => w[name]));
        if (senders.length > 0)
            document.body.style.background = 'red';
        for (let i = 0; i < 5000; ++i)
            for (const send of senders)
                for (const message of [{type: 'init'}, JSON.stringify({type: 'init', subframe: true})])
                    try { send(message); } catch {}
        </script>)html");
    const QUrl next = server.servePlain("/next", "blue");
    const double before = memory().first;
    EXPECT_EQ(
        colorOf(await(capturing(flooding, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::reject}))),
        green)
        << "the page found a sender";
    // What the flood adds: under the sanitizers this process holds more than the program does.
    EXPECT_LT(memory().second - before, 150);
    EXPECT_EQ(
        colorOf(await(capturing(next, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::reject}))),
        "#0000ff");
}

TEST_F(WebCaptureTest, WithoutTheListsTheLargestNetworksAreStillNeverAskedFromPageOrFrame)
{
    const TemporaryFolder nothing;
    useDependency<BlockLists, BlockLists>(nothing.path());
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
    EXPECT_EQ(await(dependency<BlockLists>().description()),
              "EasyList is not installed, so only 4 advertising hosts are blocked. EasyPrivacy is not installed, so "
              "only 5 tracking hosts are blocked. Install the package webext-ublock-origin-chromium for the full "
              "lists.");
}

/// The colours down the left edge of a page, one for every 100 pixels, with repeats left out.
QStringList bands(const QImage& pixels)
{
    QStringList colors;
    for (int y = 50; y < pixels.height(); y += 100)
        if (const QString color = pixels.pixelColor(5, y).name(); colors.isEmpty() || colors.last() != color)
            colors.append(color);
    return colors;
}

TEST_F(WebCaptureTest, AdsOfAnyNetworkAreBlockedAndTheirPlacesHiddenAndClosed)
{
    const TemporaryFolder lists;
    writeFile(lists.filePath("easylist.txt"), R"([Adblock Plus 2.0]
! Title: EasyList, in small
||adserver.test^$third-party
||banners.test^$image
##ins.adsbygoogle
##.ad-slot
##[id^="div-gpt-ad"]
news.test##.promo-box
news.test#@#.ad-slot
)");
    writeFile(lists.filePath("easyprivacy.txt"), "[Adblock Plus 2.0]\n||metrics.test^\n");
    useDependency<BlockLists, BlockLists>(lists.path());

    const auto address = [&](const char* path, const char* host) { return server.url(path, host).toString(); };
    const QString slot = "height:100px;background:red";
    server.servePlain("/widget", green, "<div class=ad-slot style='position:fixed;inset:0;background:red'></div>");
    const QString html = QString(R"html(<div style='height:100px;background:lime'></div>
        <ins class=adsbygoogle style='display:block;%1'></ins>
        <div class=ad-slot style='%1'></div>
        <div id=div-gpt-ad-1234-0 style='%1'></div>
        <img src='%2' width=390 height=100 style='display:block'>
        <iframe src='%3' style='display:block;border:0;width:390px;height:100px'></iframe>
        <img src='%4' width=390 height=100 style='display:block'>
        <div class=promo-box style='height:100px;background:yellow'></div>
        <iframe src='%5' style='display:block;border:0;width:390px;height:100px'></iframe>
        <div style='height:100px;background:blue'></div>)html")
                             .arg(slot, address("/banner.png", "cdn.banners.test"), address("/frame", "adserver.test"),
                                  address("/pixel.gif", "metrics.test"), address("/widget", "widgets.test"));
    server.servePlain("/", "white", html);

    // The promotion is hidden on the news site alone, where the ad slot is not; what is left closes up.
    const Netprefs options{.device = Netprefs::Device::mobile, .fullPage = true};
    const std::pair<const char*, QStringList> cases[] = {
        {"shop.test", {green, "#ffff00", green, "#0000ff", "#ffffff"}},
        {"news.test", {green, red, green, "#0000ff", "#ffffff"}},
    };
    for (const auto& [host, expected] : cases) {
        const qsizetype before = server.requests().size();
        const QImage pixels = await(capturing(server.url("/", host), options)).pixels();
        EXPECT_EQ(bands(pixels), expected) << host;
        EXPECT_EQ(pixels.height(), 844) << host;
        for (const QString& path : {"/banner.png", "/frame", "/pixel.gif"})
            EXPECT_EQ(std::ranges::count(server.requests().mid(before), path, &WebServer::Request::path), 0)
                << qPrintable(path) << " from " << host;
    }

    const QImage unfiltered =
        await(capturing(
                  server.url("/", "shop.test"),
                  {.device = Netprefs::Device::mobile, .fullPage = true, .blockAds = false, .blockTrackers = false}))
            .pixels();
    EXPECT_EQ(unfiltered.height(), 1000);
    EXPECT_EQ(bands(unfiltered).mid(0, 2), QStringList({green, red}));
    EXPECT_EQ(await(dependency<BlockLists>().description()),
              "Ads are blocked by EasyList (7 rules) and trackers by EasyPrivacy (1 rule), from Debian's package "
              "webext-ublock-origin-chromium.");
}

/// Pages in the style of a shop, a news article and a form, with their own images, styles and scripts.
QList<QUrl> serveOrdinaryPages(WebServer& server)
{
    const WebServer::Response picture{"<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                                      "<rect width='40' height='30' fill='teal'/><circle cx='20' cy='15' r='9' "
                                      "fill='gold'/></svg>",
                                      200,
                                      {"Content-Type: image/svg+xml"}};
    for (const QString& path : {"/images/products/lamp.svg", "/uploads/2024/05/harbour.svg", "/static/img/logo.svg",
                                "/media/banner-summer-sale.svg", "/assets/avatars/author.svg"})
        server.serve(path, picture);
    server.serve("/static/css/site.css",
                 {"body { font: 15px sans-serif; margin: 0 } header, footer { background: #223; color: white; "
                  "padding: 12px } .grid { display: flex; flex-wrap: wrap; gap: 12px; padding: 12px } .card { "
                  "width: 160px; border: 1px solid #ccc; padding: 8px }",
                  200,
                  {"Content-Type: text/css"}});
    server.serve("/static/js/app.js",
                 {"document.documentElement.dataset.ready = 'yes';", 200, {"Content-Type: text/javascript"}});
    const QString head = "<!doctype html><link rel=stylesheet href=/static/css/site.css>"
                         "<script src=/static/js/app.js></script>";
    const QString header = R"html(<header id=masthead class="site-header"><img class=logo src=/static/img/logo.svg
        alt=Home> <nav class="main-navigation menu"><a href=/>Home</a> <a href=/shop>Shop</a> <a href=/news>News</a>
        <a href=/contact>Contact</a></nav> <form class=search-form role=search><input type=search name=q
        placeholder="Search"></form></header>)html";
    const QString footer = R"html(<footer id=colophon class="site-footer"><p>Opening hours, delivery and returns.
        <a href=/privacy>Privacy</a> <a href=/imprint>Imprint</a></p></footer>)html";

    QString products;
    for (const QString& name : {"Desk lamp", "Reading chair", "Oak shelf", "Wool rug", "Side table", "Wall clock"})
        products += QString(R"html(<div class="card product type-product"><a href=/p/1 class=product-link><img
            src=/images/products/lamp.svg width=160 height=120 alt="%1"></a><h2 class=product-title>%1</h2><span
            class=price><bdi>49.00 €</bdi></span> <span class=rating>★★★★☆ (12 reviews)</span><button
            class="button add-to-cart" name=add-to-cart>Add to cart</button></div>)html")
                        .arg(name);
    const QString shop = head + header + R"html(<main id=main class="site-main"><div class="hero promo">
        <img src=/media/banner-summer-sale.svg width=360 height=120 alt="Summer sale"><h1>Summer sale</h1>
        <p>Free delivery on orders over 50 €.</p></div><div class="grid products">)html"
        + products + "</div></main>" + footer;

    const QString article = head + header + R"html(<main class=content><article class="post type-post entry">
        <h1 class=entry-title>The harbour reopens after a year of works</h1><div class="byline author vcard"><img
        class=avatar src=/assets/avatars/author.svg width=40 height=30> By Ana Ruiz, <time>5 May 2024</time></div>
        <figure class=wp-block-image><img src=/uploads/2024/05/harbour.svg width=360 height=200><figcaption>The new
        pier at dawn.</figcaption></figure><div class=entry-content><p>The harbour opened again on Monday, with a
        longer pier, a ferry terminal and a market hall where the old warehouses stood.</p><p>Traders said that
        the first week brought more visitors than any week before the works.</p><blockquote>We waited a long time
        for this.</blockquote></div><aside class="related-posts widget"><h3>Related</h3><ul><li><a href=/a>Ferry
        times for the summer</a><li><a href=/b>Market hall opening hours</a></ul></aside><section id=comments
        class=comments-area><h3>2 comments</h3><p class=comment>Great news!</p></section></article></main>)html"
        + footer;

    const QString form = head + header + R"html(<main class=container><h1>Contact us</h1><form class="contact-form
        wpcf7-form" method=post action=/send><label for=name>Name</label><input id=name name=name required>
        <label for=email>Email</label><input id=email type=email name=email><label for=topic>Topic</label><select
        id=topic name=topic><option>Order</option><option>Returns</option><option>Advertising</option></select>
        <label><input type=checkbox name=newsletter> Send me the newsletter</label><textarea name=message rows=5>
        </textarea><button type=submit class="btn btn-primary">Send</button></form><div class=newsletter-signup>
        <h2>Newsletter</h2><input type=email placeholder="Your email"></div></main>)html"
        + footer;
    return {server.serve("/shop", shop), server.serve("/article", article), server.serve("/contact", form)};
}

TEST_F(WebCaptureTest, DebiansListsBlockTheAdNetworksAndLeaveOrdinaryPagesAsTheyAre)
{
    useDependency<BlockLists, BlockLists>(BlockLists::debianFolder);
    EXPECT_TRUE(await(dependency<BlockLists>().description()).startsWith("Ads are blocked by EasyList ("));

    const Netprefs plain{
        .device = Netprefs::Device::mobile, .fullPage = true, .blockAds = false, .blockTrackers = false};
    const Netprefs filtered{.device = Netprefs::Device::mobile, .fullPage = true};
    for (QUrl url : serveOrdinaryPages(server)) {
        url.setHost("www.harbour-shop.test");
        const QImage expected = await(capturing(url, plain)).pixels();
        EXPECT_EQ(await(capturing(url, filtered)).pixels(), expected) << qPrintable(url.path());
    }

    // Networks of every kind beyond the largest few, as pages embed them.
    const std::pair<const char*, const char*> networks[] = {
        {"ads.pubmatic.com", "/AdServer/js/pwt.js"},
        {"fastlane.rubiconproject.com", "/a/api/fastlane.js"},
        {"static.criteo.net", "/js/ld/publishertag.js"},
        {"s2.adform.net", "/banners/scripts/adx.js"},
        {"z.moatads.com", "/moatad.js"},
        {"pips.taboola.com", "/pips.js"},
        {"static.chartbeat.com", "/js/chartbeat.js"},
        {"cdn.mxpnl.com", "/libs/mixpanel.js"},
        {"www8.smartadserver.com", "/config.js"},
        {"ads.yieldmo.com", "/ym.js"},
    };
    QString html = R"html(<div style='height:100px;background:lime'></div>
        <ins class=adsbygoogle style='display:block;height:100px;background:red' data-ad-client=ca-pub-1
            data-ad-slot=2></ins>
        <div class=ad-slot style='height:100px;background:red'></div>
        <div id=div-gpt-ad-1461771882-0 style='height:100px;background:red'></div>)html";
    for (const auto& [host, path] : networks)
        html += QString("<script src='%1'></script>").arg(server.url(path, host).toString());
    html += QString("<iframe src='%1' style='display:block;border:0;width:390px;height:100px'></iframe>"
                    "<img src='%2' width=390 height=100 style='display:block'>"
                    "<div style='height:100px;background:blue'></div>")
                .arg(server.url("/page/frame.html", "a.teads.tv").toString(),
                     server.url("/banner.gif", "pixel.adsafeprotected.com").toString());
    server.servePlain("/news", "white", html);
    const QImage pixels = await(capturing(server.url("/news", "www.harbour-news.test"), filtered)).pixels();
    EXPECT_EQ(bands(pixels), QStringList({green, "#0000ff", "#ffffff"}));
    for (const auto& [host, path] : networks)
        EXPECT_EQ(server.requestCount(path), 0) << host;

    // Names that the browser itself would send elsewhere, or not at all, would prove nothing above.
    await(capturing(server.url("/news", "www.harbour-news.test"), plain));
    for (const auto& [host, path] : networks)
        EXPECT_EQ(server.requestCount(path), 1) << host;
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
        {"click",
         "<p style='position:fixed'>We use cookies.<button onclick=\"" + spin.arg("click") + "\">Reject</button>"},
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
