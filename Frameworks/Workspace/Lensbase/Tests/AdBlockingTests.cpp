/*
 * Captures pages from the fixture's own web server and judges the blocking by two traces: the
 * requests that reached the server and the colours in the picture. Each test first puts a
 * BlockLists over a folder of its choice in place: an empty one, one with short handwritten lists,
 * or Debian's installed lists. The pages name many hosts, whose requests are expected to arrive at
 * that same server, so a request missing from its log was stopped in the browser. Hidden or closed
 * elements show up as coloured bands missing from the left edge.
 */
#include "WebCaptureFixture.h"

using namespace lumagrid;

namespace {

TEST_F(WebCaptureTest, WithoutTheListsTheLargestNetworksAreStillNeverAskedFromPageOrFrame)
{
    const TemporaryFolder nothing;
    useDependency<BlockLists, BlockLists>(nothing.path());
    const auto address = [&](const char* path, const char* host) { return server.url(path, host).toString(); };
    // The first host is a subdomain of a blocked name. The third only ends in the same letters and
    // carries the name in its query, so a match on plain text instead of whole host labels would
    // stop it and fail the test.
    const QString requests = QString("<img src='%1'><script src='%2'></script><img src='%3?doubleclick.net'>")
                                 .arg(address("/ad", "a.doubleclick.net"), address("/tracker", "hotjar.com"),
                                      address("/harmless", "notdoubleclick.net"));
    server.serve("/frame", requests);
    // The same three requests come once from the page itself and once from a frame on another
    // host, since blocking has to reach into frames.
    const QUrl urls[] = {server.serve("/page", requests),
                         server.serve("/framing", "<iframe src='" + address("/frame", "other.test") + "'></iframe>")};

    // All four pairs of switches are run, as each must act alone: with ads on and trackers off,
    // /ad stays unasked while /tracker arrives.
    for (const auto& [ads, trackers] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        for (const QUrl& url : urls) {
            // The log keeps growing over the eight captures, so each looks only at the entries
            // added after this mark.
            const qsizetype before = server.requests().size();
            await(capturing(url, {.device = Netprefs::Device::mobile, .blockAds = ads, .blockTrackers = trackers}));
            const auto isAsked = [&](const QString& path) {
                return std::ranges::count(server.requests().mid(before), path, &WebServer::Request::path) > 0;
            };
            EXPECT_EQ(isAsked("/ad"), !ads);
            EXPECT_EQ(isAsked("/tracker"), !trackers);
            // Also shows that the page did load, without which the absent requests above would
            // mean nothing.
            EXPECT_TRUE(isAsked("/harmless"));
        }
    }
    // The text is compared whole, so a change in the number of built-in hosts has to update the
    // counts, 4 and 5, here.
    EXPECT_EQ(await(dependency<BlockLists>().description()),
              "EasyList is not installed, so only 4 advertising hosts are blocked. EasyPrivacy is not installed, so "
              "only 5 tracking hosts are blocked. Install the package webext-ublock-origin-chromium for the full "
              "lists.");
}

/// The colours down the left edge of a page, one for every 100 pixels, with repeats left out.
QStringList bands(const QImage& pixels)
{
    QStringList colors;
    // Samples sit in the middle of each band, at 50, 150 and so on; a height of 844 gives eight,
    // the last at 750. Only neighbours are merged, so a colour that returns after another is
    // listed again.
    for (int y = 50; y < pixels.height(); y += 100)
        if (const QString color = pixels.pixelColor(5, y).name(); colors.isEmpty() || colors.last() != color)
            colors.append(color);
    return colors;
}

TEST_F(WebCaptureTest, AdsOfAnyNetworkAreBlockedAndTheirPlacesHiddenAndClosed)
{
    const TemporaryFolder lists;
    // In filter syntax, || matches a host and its subdomains, the $ options narrow a rule to
    // third-party requests or to images, ## hides elements and #@# lifts such a rule for the named
    // site. The header and the ! line are no rules, which leaves the 7 counted at the end of the
    // test.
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
    // A frame on a third host, green beneath a red ad slot that fills it. It turns out green only
    // if hiding works inside frames as well.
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
    // On shop.test the three red slots, the banner, the frame and the pixel close up, leaving
    // green, yellow, the green widget, blue and the white rest of the page. On news.test the
    // exception brings back one red slot and the promotion goes. The widget is green there too, as
    // the exception belongs to the page's host and not to that of the frame.
    const std::pair<const char*, QStringList> cases[] = {
        {"shop.test", {green, "#ffff00", green, "#0000ff", "#ffffff"}},
        {"news.test", {green, red, green, "#0000ff", "#ffffff"}},
    };
    for (const auto& [host, expected] : cases) {
        const qsizetype before = server.requests().size();
        const QImage pixels = await(capturing(server.url("/", host), options)).pixels();
        EXPECT_EQ(bands(pixels), expected) << host;
        // The four remaining blocks take 400 pixels, less than the viewport, so the full page is
        // as tall as the viewport, 844.
        EXPECT_EQ(pixels.height(), 844) << host;
        // Hiding alone could give the same colours; the log shows that nothing was fetched.
        for (const QString& path : {"/banner.png", "/frame", "/pixel.gif"})
            EXPECT_EQ(std::ranges::count(server.requests().mid(before), path, &WebServer::Request::path), 0)
                << qPrintable(path) << " from " << host;
    }

    const QImage unfiltered =
        await(capturing(
                  server.url("/", "shop.test"),
                  {.device = Netprefs::Device::mobile, .fullPage = true, .blockAds = false, .blockTrackers = false}))
            .pixels();
    // Unfiltered, the page keeps all ten blocks, 10 × 100 = 1000. The three red ones merge into
    // one band, and only the first two bands are compared.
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
    // The class promo and the banner's file name resemble what ad filters look for, yet both
    // belong to the shop itself, so a rule that hid either would change the picture.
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
    // Needs the Debian package's lists on the machine; the description would otherwise report
    // EasyList as not installed and the next check would fail.
    useDependency<BlockLists, BlockLists>(BlockLists::debianFolder);
    EXPECT_TRUE(await(dependency<BlockLists>().description()).startsWith("Ads are blocked by EasyList ("));

    const Netprefs plain{
        .device = Netprefs::Device::mobile, .fullPage = true, .blockAds = false, .blockTrackers = false};
    const Netprefs filtered{.device = Netprefs::Device::mobile, .fullPage = true};
    for (QUrl url : serveOrdinaryPages(server)) {
        // Only the host is replaced, so the relative links of the page count as requests to its
        // own site.
        url.setHost("www.harbour-shop.test");
        const QImage expected = await(capturing(url, plain)).pixels();
        // Compares whole pictures, so one hidden or shifted element fails the page.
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
    // These scripts draw nothing, so the colours cannot tell whether they were blocked; the
    // request counts below do.
    for (const auto& [host, path] : networks)
        html += QString("<script src='%1'></script>").arg(server.url(path, host).toString());
    // The frame and the image are judged by the picture alone: if either kept its place, a band
    // would stand between green and blue.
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
    // The counts run over the whole test, so the filtered capture has to be checked first: 0 after
    // it, and 1 after this one, all of it from the unfiltered capture.
    for (const auto& [host, path] : networks)
        EXPECT_EQ(server.requestCount(path), 1) << host;
}

} // namespace
