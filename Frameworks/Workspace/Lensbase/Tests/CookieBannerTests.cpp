/*
 * Captures pages that carry cookie banners and reads from the pixels what was done about them. The
 * test pages put their answer into color: a choice recolors the page or a square at its top left,
 * so a capture shows both what was chosen and whether a banner is still in view. Pages come from
 * the fixture's server, some of them with real consent libraries read from disk. Captures in the
 * unchanged mode show that a banner really appears, since a page without one would pass the hiding
 * checks by itself. Two tests look at the rules alone, without a capture, and the last one also
 * measures memory.
 */
#include "WebCaptureFixture.h"

#include <Lensbase/CookieBanners.h>

using namespace lumagrid;

namespace {

// The red banner covers the whole green page, so one color tells the outcome. Black marks a wrong
// press: "Reject all offers" contains the wanted words but is a different choice. The refusal to
// be found is in capitals with spaces around it, and the choice for necessary cookies is a span
// with a button's role. Hiding takes the banner away without pressing anything, which leaves
// green.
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

    // Here the refusal is a link that leads to another page. Green means that the link was
    // followed and the page behind it captured; a banner that was merely hidden would have left
    // the first page's red.
    server.servePlain("/rejected", green);
    EXPECT_EQ(colorOf(await(capturing(server.servePlain(
                  "/", red, "<p style='position:fixed;bottom:0'>We use cookies. <a href=/rejected>Decline</a>")))),
              green);
}

// The page's own load ends without a banner, and a fetch brings it in afterwards. Holding that
// request makes the order certain: the capture starts, is seen to ask for the banner, is seen not
// to finish, and only then gets the banner to answer or hide.
TEST_F(WebCaptureTest, ABannerThatThePageFetchesAfterItsLoadIsAnsweredOrHidden)
{
    const QString banner = R"html(<div id=Cookies style='position:fixed;inset:0;background:red'>We use cookies.
        <button onclick="Cookies.remove(); document.body.style.background = 'blue'">Reject all</button></div>)html";
    const QString fetching = "<script>fetch('%1').then(r => r.text())"
                             ".then(html => document.body.insertAdjacentHTML('beforeend', html))</script>";
    using enum Netprefs::Cookies;
    for (const auto& [mode, color] : {std::pair{reject, "#0000ff"}, {hide, green}}) {
        // A path for each mode keeps the reply served for the first mode away from the second.
        const QString path = QString("/banner%1").arg(int(mode));
        // This must come before the capture starts. Otherwise the fetch could end at once, and
        // there would be no open request to wait for.
        server.hold(path);
        const QUrl url = server.servePlain("/", green, fetching.arg(path));
        // Started without awaiting it, so that the held request can be watched while the capture
        // is under way.
        Running capture(capturing(url, {.device = Netprefs::Device::mobile, .cookies = mode}));
        ASSERT_TRUE(isAskedFor(path));
        // A capture that ignored the open request could be done by now with a green page, which in
        // the hide mode would look just like success.
        EXPECT_FALSE(eventually([&] { return capture.isDone(); }, 0.3)) << int(mode);
        server.serve(path, banner);
        EXPECT_EQ(colorOf(capture.result()), color) << int(mode);
    }
    // A request that never ends holds the capture only for a moment.
    server.hold("/never");
    // This banner is part of the page from the start, so the open request has nothing to do with
    // it and could only delay the hiding.
    const QUrl stuck = server.servePlain("/stuck", green, fetching.arg("/never") + banner);
    EXPECT_EQ(colorOf(await(capturing(stuck, {.device = Netprefs::Device::mobile, .cookies = hide}))), green);
}

/// The page's own content is lime all over; a square at its top left tells what the consent cookie holds: blue while
/// there is none, lime for necessary cookies only and red for more.
QString consentPage(const QString& cookie, const QString& library)
{
    // The script reads the cookie again every 20 ms, so the square follows whatever a library
    // stores. Red covers two ways of writing consent: the pair "analytics":true, and a list item
    // "analytics" followed by a comma or a closing bracket. A stored "analytics":false matches
    // neither and gives lime. Both texts are filled in by a single arg call, so a percent sign
    // with a digit inside the library's markup is not taken for another place to fill.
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
    // A file that cannot be opened gives empty data and no error here. A script missing in this
    // way draws no banner, which then fails the check made in the unchanged mode.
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
        // Analytics is the only optional item on both pages, so refusing everything and keeping
        // only what is necessary end in the same lime. Hiding must not press anything: no choice
        // is stored and the square stays blue.
        for (const auto& [mode, choice] : {std::pair{reject, green}, {minimal, green}, {hide, "#0000ff"}}) {
            const QImage pixels = await(capturing(url, {.device = Netprefs::Device::mobile, .cookies = mode})).pixels();
            EXPECT_EQ(pixels.pixelColor(20, 20).name(), choice) << qPrintable(url.path()) << int(mode);
            qsizetype others = 0;
            // Rows from 40 down lie below the square, so a pixel here that is not pure lime
            // belongs to something still drawn over the page, be it a bar, a shadow or a dimmed
            // background.
            for (int y = 40; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    others += pixels.pixel(x, y) != qRgb(0, 255, 0);
            EXPECT_EQ(others, 0) << "a banner in the frame: " << qPrintable(url.path()) << int(mode);
        }
        // Left alone, the same page has to show something other than lime at (200, 400). Without
        // this check a library that failed to load would pass the hide mode above, with its blue
        // square on a lime page.
        const QImage untouched =
            await(capturing(url, {.device = Netprefs::Device::mobile, .delay = 1, .cookies = unchanged})).pixels();
        EXPECT_NE(untouched.pixelColor(200, 400).name(), green) << "no banner to answer on " << qPrintable(url.path());
    }
}

/// Whether the page is lime all over but for the square at its top left, whose color it returns.
QString choiceOnCleanPage(const QImage& pixels)
{
    // In rows 0 to 39 the scan starts at x 40, to the right of the square, and from row 40 on at x
    // 0. The first pixel that is not lime ends it with a text that names the place. That text
    // never equals a color name, so a test that expects a color fails and reports the position,
    // while one that expects anything but blue is satisfied by a visible banner.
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
    // The state is a JavaScript expression that runs again every 20 ms. A result that counts as
    // false becomes blue, such as the undefined that a lookup table gives for the empty text of a
    // missing cookie. With the first library's table, a stored "deny" gives lime. The high z-index
    // is there to keep the square readable where a banner or its backdrop would lie over it.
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
    // Only files directly in the folder are served, so a subfolder that a page needs takes a call
    // of its own. The prefix has to end in a slash, because the name is appended as it is. The
    // type matters for scripts loaded as modules, which browsers run only when they are sent as
    // JavaScript.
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
    // The contentUrl given to this library's banner below names the same path, so the two have to
    // change together.
    serveFolder(server, "/cookie-consent-content/", LUMAGRID_COOKIE_CONSENT_JS "/cookie-consent-content");
    serveFolder(server, "/orejime/", LUMAGRID_OREJIME "/dist");
    serveFolder(server, "/porsche/", LUMAGRID_PORSCHE_BANNER "/dist/cookie-consent-banner");
    serveFolder(server, "/hb/", LUMAGRID_HB_COOKIE_LAW_BANNER);
    serveFolder(server, "/cookiealert/", LUMAGRID_COOKIE_ALERT);
    // One library: the state turns what it has stored into a color, answered is the color that
    // both reject and minimal must end with, and delay gives a slow banner time to draw in the
    // three modes that treat it.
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
        // The page's path has no slash after the name, which keeps it apart from library files
        // served under the same name with one. The captures of a library share this address, so
        // blue in the hide mode, after reject and minimal have stored an answer, also shows that
        // their cookies and local storage did not carry over.
        const QUrl url = server.serve(QString("/") + name, libraryPage(state, html));
        for (const auto& [mode, expected] : {std::pair{reject, answered}, {minimal, answered}, {hide, "#0000ff"}}) {
            const Netprefs options{.device = Netprefs::Device::mobile, .delay = delay, .cookies = mode};
            EXPECT_EQ(choiceOnCleanPage(await(capturing(url, options)).pixels()), expected) << name << ' ' << int(mode);
        }
        // Blue would mean that the page is lime all over and nothing is stored, as if the library
        // had never started. A delay of 1 is set for each library here, whatever its case says, so
        // that a late banner has time to appear.
        const Netprefs untouched{.device = Netprefs::Device::mobile, .delay = 1, .cookies = unchanged};
        EXPECT_NE(choiceOnCleanPage(await(capturing(url, untouched)).pixels()), "#0000ff")
            << name << " shows no banner";
    }
}

/// A lime page of `html` with a square at its top left, blue until `choose(color)` colors it.
QString choosingPage(const QString& html)
{
    // The square and choose come before the inserted markup, so that its scripts and click
    // handlers can use them. No cookie is read here: the square only knows what was chosen during
    // this one load of the page.
    return QString(R"html(<!doctype html><body style='margin:0;background:lime'>
        <div id=choice style='position:absolute;width:40px;height:40px;background:blue'></div>
        <script>const choose = color => choice.style.background = color</script>%1)html")
        .arg(html);
}

TEST_F(WebCaptureTest, BannersInTheStylesOfLargePlatformsAreAnsweredOrHiddenWithAllTheyLeave)
{
    // The square tells what the page heard: blue nothing, lime a refusal or only what is needed, red consent to all,
    // yellow a notice acknowledged.
    server.serve("/message", R"html(<body style='margin:0;background:white'>
        <p>We care about your privacy. We and our partners use cookies to personalise ads.</p>
        <button onclick="parent.postMessage('red', '*')">Accept</button>
        <button onclick="parent.postMessage('lime', '*')">Reject</button>)html");
    // Shared by the first two cases, each of which adds a decide function of its own. Besides the
    // dialog there are two things to undo: a backdrop that darkens the page, and a root element
    // that no longer scrolls.
    constexpr auto dialog = R"html(
        <div class=backdrop style='position:fixed;inset:0;background:rgba(0,0,0,.6);z-index:10'></div>
        <div role=dialog style='position:fixed;top:20%;left:10%;right:10%;background:white;padding:20px;z-index:11'>
            <h2>We value your privacy</h2>
            <p>We and our partners store and access information on your device, such as cookies.</p>
            <button onclick="decide('red')">Accept All</button><button onclick="decide('lime')">Reject All</button>
            <button>Customise</button></div>
        <script>document.documentElement.style.overflow = 'hidden';</script>)html";
    // The two colors are those expected in the reject and minimal modes. Hide has no field,
    // because it must leave the square blue in each case.
    struct Case {
        const char* name;
        QString html;
        const char* rejecting;
        const char* minimizing;
    };
    // In the backdrop case the choice is heard but the dimming stays: under black at .6, lime's
    // 255 would be captured as 102, so the check for pure lime fails unless the backdrop goes too.
    // The tab case brings up its button only after the choice, when the banner is already gone.
    // The returning case has nothing to answer, only a link to hide, hence blue in both modes. The
    // frame's buttons sit in a document from another host and reach the page through a message.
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
        const QUrl url = server.serve(QString("/") + name, choosingPage(html));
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

TEST_F(WebCaptureTest, TheRulesFindABannerThatTheDocumentShowsOnlyLaterOrThatOnlyThePagesScriptsTellOf)
{
    // Neither banner is placed over the page, so only the rules can answer it; the square turns lime once they have.
    const std::pair<const char*, QString> cases[] = {
        {"later", R"html(<script>onload = () => setTimeout(() => document.body.insertAdjacentHTML('beforeend', `
            <div id=user-consent-management-granular-banner-overlay style='height:60px;background:red'>
                <button data-testid=granular-banner-button-decline-all
                        onclick="choose('lime'); this.parentNode.remove()">Decline</button></div>`), 300)</script>)html"},
        // A platform known by its script's object alone.
        {"platform", R"html(<div id=notice style='height:60px;background:red'></div><script>
            window.Cookiebot = {hasResponse: false, dialog: {visible: true}, withdraw: () => choose('lime'),
                                hide: () => notice.remove()};</script>)html"},
    };
    for (const auto& [name, html] : cases) {
        const QUrl url = server.serve(QString("/") + name, choosingPage(html));
        // The delay leaves time for the first banner, which is inserted 300 ms after the load.
        // Lime as the result needs two things, the choice made and the red strip gone, since a
        // strip left in place would be reported as a banner. In the platform case there is no
        // button at all: withdraw makes the choice, and hide removes the strip.
        EXPECT_EQ(
            choiceOnCleanPage(
                await(capturing(url,
                                {.device = Netprefs::Device::mobile, .delay = 1, .cookies = Netprefs::Cookies::reject}))
                    .pixels()),
            green)
            << name;
    }
}

// For each alternative of a pattern, literalsOf gives a piece of text that a matching address must
// contain. An address with none of these pieces cannot match, so the rule can be left out for it.
// A wrong piece would drop a rule on a site that it is meant for, and an empty list means that no
// address can be ruled out this way.
TEST(CookieBannerRules, ARuleForSomeSitesIsLeftOutOnlyWhereTheAddressLacksWhatItsPatternNeeds)
{
    // A piece ends where the text may vary: with z+ or z? it stops before the z, and the longer
    // part in front is taken over the one behind. In the third case the scheme's 8 characters are
    // passed over for a host of 7, so the scheme alone does not count. In the first empty case the
    // unescaped dot stands for any character and splits the host into two runs of 4. In the next,
    // one alternative without a piece empties the whole list, or addresses that match only that
    // alternative would be missed.
    const std::pair<QString, QStringList> cases[] = {
        {R"(^https?://(www\.)?dropbox\.com/)", {"dropbox.com/"}},
        {R"(^https://www\.hetzner\.com/)", {"https://www.hetzner.com/"}},
        {R"(^https://([a-z]*\.)?web\.de/|^https://([a-z]*\.)?gmx\.net/)", {"web.de/", "gmx.net/"}},
        {R"(^https://[a-z]*\.amazon\.)", {".amazon."}},
        {R"(^https://(\w+\.)?xhamster\d?\.com)", {"xhamster"}},
        // A character that may repeat or be left out.
        {R"(^https://shop\.examplez+one\.org/)", {"https://shop.example"}},
        {R"(^https://shop\.examplez?one\.org/)", {"https://shop.example"}},
        // Alternatives and bars inside groups and classes.
        {R"(^https://(a|b)\.example\.net/)", {".example.net/"}},
        {R"(^https://[^|/]+\.example\.org/)", {".example.org/"}},
        // Too short to tell sites apart, an alternative without a text of its own, an escape that only a parse reads.
        {R"(^https?://(www\.)?imdb.com/)", {}},
        {R"(^https://web\.de/|^https://(www\.)?gmx\.(net|de)/)", {}},
        {R"(^https://caf\u00e9\.example/)", {}},
    };
    for (const auto& [pattern, literals] : cases)
        EXPECT_EQ(CookieBanners::literalsOf(pattern), literals) << qPrintable(pattern);
}

TEST(CookieBannerRules, EveryRuleWrittenAsCodeIsOneWhoseFirstLookIsKnown)
{
    // What these look for first is written down for the look that decides whether the rules start at all; a rule
    // added to them would go unseen there.
    QFile script(":/autoconsent/dist/autoconsent.playwright.js");
    ASSERT_TRUE(script.open(QFile::ReadOnly));
    // Takes the text between the array's opening bracket and the first closing one and reduces
    // line breaks and indentation to single spaces, so the layout does not matter but the names
    // and their order do. If the array had another name, the first cut would give an empty text
    // and the comparison would fail as well.
    EXPECT_EQ(QString(script.readAll()).section("var dynamicCMPs = [", 1).section(']', 0, 0).simplified(),
              "TrustArcTop, Cookiebot, SourcePoint, ConsentManager, Evidon, Onetrust, Klaro, Uniconsent, Conversant, "
              "Tiktok, Tumblr, Admiral");
}

// The first three pages hold things that resemble a banner: sticky or fixed bars, links about
// cookies and privacy, buttons or links that say "Decline". Hiding a bar or following a link would
// alter the picture, and the comparison with the unchanged mode is made on whole images.
TEST_F(WebCaptureTest, OrdinaryPagesLookTheSameInEveryMode)
{
    // The last page works as a clock: steps(1, end) keeps it lime until 1.9 s have passed and then
    // jumps to red, so a mode that waits too long for a banner gives itself away by the color. The
    // form's "Decline" button likewise turns its page red if it is pressed.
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
        // A page that turns red after a while by itself: there is no banner to wait for.
        R"html(<style>@keyframes later { to { background: red } }</style>
            <body style='margin:0;background:lime;animation:later 1.9s steps(1, end) forwards'>News of the day.)html",
    };
    using enum Netprefs::Cookies;
    for (const QString& html : pages) {
        const QUrl url = server.serve("/", html);
        // The reference is captured anew for each page, since they all take turns at the same
        // address. Both captures use fullPage, so the parts below the first screen are compared as
        // well.
        const QImage untouched = await(capturing(url, {.fullPage = true, .cookies = unchanged})).pixels();
        for (const auto mode : {reject, minimal, hide})
            EXPECT_EQ(await(capturing(url, {.fullPage = true, .cookies = mode})).pixels(), untouched)
                << int(mode) << qPrintable(html.left(60));
    }
}

TEST_F(WebCaptureTest, BannersThatNoRuleKnowsAreFoundInShadowRootsAndFramesAndMayFadeFirst)
{
    // One style serves the plain banners, the frame element and the body inside the frame. A frame
    // does not stretch to its inset by itself and has a border by default, which is why width,
    // height and border are set too.
    constexpr auto banner = "position:fixed;inset:0;border:0;width:100%;height:100%;background:red";
    // The frame's own alert must not hold its load, nor the page's, up.
    server.serve("/banner",
                 QString("<body style='%1'><script>alert('Cookies!')</script>We use cookies."
                         "<button onclick=\"parent.postMessage('chosen', '*')\">Reject all</button>")
                     .arg(banner));
    // Each banner has its own way to go. The button in the shadow root finds its host through
    // getRootNode, the frame asks the page by message to remove it, and the last banner is removed
    // only when its 400 ms transition has ended. A capture taken right after that last press would
    // still show red over the green page.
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
        // Red shows that the banner does cover the page when it is left alone, so the green above
        // comes from an answer and not from a banner that never drew.
        EXPECT_EQ(colorOf(await(
                      capturing(url, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::unchanged}))),
                  red)
            << qPrintable(name);
    }
}

/// What this process holds now, and the most that it has held since the last call, in megabytes.
std::pair<double, double> memory()
{
    // Linux lists the memory resident now as VmRSS and its peak as VmHWM, both in kB. The fields
    // are read before the peak is reset by writing 5 to clear_refs; in the other order the peak
    // returned would be little more than the present value. Where clear_refs cannot be opened, the
    // peak simply goes on from earlier calls.
    QFile status("/proc/self/status");
    status.open(QFile::ReadOnly);
    const QString fields = status.readAll();
    const auto field = [&](const char* name) {
        // Takes what follows the name and then its first word: a line with 204800 kB gives 204800,
        // which divided by 1024 is 200 megabytes.
        return fields.section(name, 1).trimmed().section(' ', 0, 0).toDouble() / 1024;
    };
    QFile peak("/proc/self/clear_refs");
    if (peak.open(QFile::WriteOnly))
        peak.write("5");
    return {field("VmRSS:"), field("VmHWM:")};
}

// The page turns red when it finds a function whose name contains "consent" or "lumagrid", so
// green means that the loops had nothing to call. Had one been found, 5,000 rounds with two
// messages, one an object and one a JSON text, would make 10,000 calls to it.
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
    // This call also resets the peak, so the second reading covers the time from here on and not
    // what earlier tests needed.
    const double before = memory().first;
    EXPECT_EQ(
        colorOf(await(capturing(flooding, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::reject}))),
        green)
        << "the page found a sender";
    // What the flood adds: under the sanitizers this process holds more than the program does.
    EXPECT_LT(memory().second - before, 150);
    // A second page, captured after the flood, has to come out in its own blue, which shows that
    // captures still work afterwards.
    EXPECT_EQ(
        colorOf(await(capturing(next, {.device = Netprefs::Device::mobile, .cookies = Netprefs::Cookies::reject}))),
        "#0000ff");
}

} // namespace
