/*
 * Checks the filter through its public calls, with small lists written in the test: which requests
 * it blocks, how many rules it counts and which style text it returns for hiding. One shared list
 * serves the tables of requests and of hidden selectors, so a changed line in it can affect both.
 * The middle test uses two lists of its own to show that exceptions reach across lists.
 */
#include <Browser/ContentFilter.h>

#include <gtest/gtest.h>

using namespace lumagrid;

namespace {

using Resource = ContentFilter::Resource;

// Mixes rules that must work with ones that must be left out, such as those with `csp`,
// `redirect`, `popup` or `match-case` and the regular expression. The blanks around
// "||spaced.test^" are part of the test.
constexpr auto list = R"(
[Adblock Plus 2.0]
! Title: A list in the syntax of EasyList
||adnetwork.test^
||ads.example.test^$third-party
@@||ads.example.test^$domain=partner.test
||cdn.tracker.test/pixel^
@@||adnetwork.test/allowed/
/banner/ads/*
-ad-300x250.
|https://anchored.test/ad
||media.test^$image,media
||scripts.test^$~script
||site.test^$domain=news.test|~sports.news.test
||important.test^$important
@@||important.test^
||unknown.test^$csp=script-src 'none'
||redirected.test^$redirect=noopjs
||popup.test^$popup
/^https?:\/\/regex\.test/
||case.test^$match-case
  ||spaced.test^  
##.ad-slot
##[id^="div-gpt-ad"]
##div.feed > .promoted:not(.own)
example.*##.partner-box
news.test##.sponsored
news.test#@#.ad-slot
news.test#?#.box:-abp-has(.ad)
@@||quiet.test^$elemhide
@@||plain.test^$generichide
)";

TEST(ContentFilter, DecidesRequestsByHostPathOptionsAndExceptions)
{
    const ContentFilter filter({ContentFilter::parse(list)});
    struct Case {
        const char* url;
        const char* context;
        Resource type;
        bool blocked;
    };
    const Case cases[] = {
        {"http://adnetwork.test/x.js", "shop.test", Resource::script, true},
        {"https://sub.adnetwork.test:8443/x.png", "shop.test", Resource::image, true},
        {"HTTP://ADNETWORK.TEST/X.JS", "shop.test", Resource::script, true},
        {"http://notadnetwork.test/x.js", "shop.test", Resource::script, false},
        {"http://adnetwork.test.shop.test/x.js", "shop.test", Resource::script, false},
        {"http://shop.test/?from=adnetwork.test", "shop.test", Resource::script, false},
        {"http://adnetwork.test/allowed/x.js", "shop.test", Resource::script, false},
        {"http://ads.example.test/a", "shop.test", Resource::image, true},
        {"http://ads.example.test/a", "www.example.test", Resource::image, false},
        {"http://ads.example.test/a", "partner.test", Resource::image, false},
        {"http://ads.example.test/a", "", Resource::image, false},
        {"http://cdn.tracker.test/pixel?id=1", "shop.test", Resource::image, true},
        {"http://cdn.tracker.test/pixels.png", "shop.test", Resource::image, false},
        {"http://shop.test/banner/ads/1.png", "shop.test", Resource::image, true},
        {"http://shop.test/banner/adsense.png", "shop.test", Resource::image, false},
        {"http://shop.test/img/x-ad-300x250.png", "shop.test", Resource::image, true},
        {"https://anchored.test/ad/1", "shop.test", Resource::image, true},
        {"http://shop.test/?https://anchored.test/ad", "shop.test", Resource::image, false},
        {"http://media.test/a.png", "shop.test", Resource::image, true},
        {"http://media.test/a.js", "shop.test", Resource::script, false},
        {"http://scripts.test/a.js", "shop.test", Resource::script, false},
        {"http://scripts.test/a.png", "shop.test", Resource::image, true},
        {"http://site.test/a", "news.test", Resource::subdocument, true},
        {"http://site.test/a", "www.news.test", Resource::subdocument, true},
        {"http://site.test/a", "sports.news.test", Resource::subdocument, false},
        {"http://site.test/a", "shop.test", Resource::subdocument, false},
        {"http://important.test/a", "shop.test", Resource::script, true},
        {"http://spaced.test/a", "shop.test", Resource::script, true},
        // Options that are not understood leave their rule out rather than block more than it means.
        {"http://unknown.test/a", "shop.test", Resource::script, false},
        {"http://redirected.test/a", "shop.test", Resource::script, false},
        {"http://popup.test/a", "shop.test", Resource::subdocument, false},
        {"http://regex.test/a", "shop.test", Resource::script, false},
        {"http://case.test/a", "shop.test", Resource::script, false},
    };
    // The message names address and page, since a failure in a loop would not show which case it
    // belongs to.
    for (const auto& [url, context, type, blocked] : cases)
        EXPECT_EQ(filter.blocks(url, context, type), blocked) << url << " from " << context;
}

TEST(ContentFilter, ListsDecideTogetherAndCountWhatTheyUse)
{
    const auto ads =
        ContentFilter::parse("||ads.test^\n||shared.test^\n! a comment\n##a[href^=\"http://ads.test/\"]\n");
    const auto exceptions =
        ContentFilter::parse("@@||shared.test/fine/\n#@#a[href^=\"http://ads.test/\"]\n||x.test^$rewrite=a\n");
    // Two hosts and one selector make three; the comment line does not count. In the second list
    // the rule with `rewrite` is left out, which leaves two.
    EXPECT_EQ(ContentFilter::ruleCount(*ads), 3);
    EXPECT_EQ(ContentFilter::ruleCount(*exceptions), 2);

    const ContentFilter both({ads, exceptions});
    // The same address under /fine/ is blocked by the first list alone and let through once the
    // second list's exception joins it, whichever list the blocking rule came from.
    EXPECT_TRUE(both.blocks("http://shared.test/ad.js", "shop.test", Resource::script));
    EXPECT_FALSE(both.blocks("http://shared.test/fine/a.js", "shop.test", Resource::script));
    EXPECT_TRUE(ContentFilter({ads}).blocks("http://shared.test/fine/a.js", "shop.test", Resource::script));
    const QString rule = R"(a[href^="http://ads.test/"]{display:none!important})";
    EXPECT_TRUE(ContentFilter({ads}).hidingStyle("shop.test", {}).contains(rule));
    // The `#@#` line of one list takes back the selector that the other list hides.
    EXPECT_FALSE(both.hidingStyle("shop.test", {}).contains(rule));
}

TEST(ContentFilter, HidesByClassIdentifierAndSite)
{
    const ContentFilter filter({ContentFilter::parse(list)});
    const QString gpt = "[id^=\"div-gpt-ad\"]";
    struct Case {
        const char* host;
        QStringList keys;
        QStringList hidden;
    };
    // The keys are the classes and identifiers on the page. A selector without a plain one, like
    // the first, is given out regardless of them. ".feed" alone brings in "div.feed >
    // .promoted:not(.own)", while ".own" and ".promoted" do not. On news.test the exception
    // removes ".ad-slot", and the selector with ":-abp-has" never appears. The last case has no
    // host and still gets the general selectors.
    const Case cases[] = {
        {"shop.test", {}, {gpt}},
        {"shop.test", {".ad-slot", ".other", ".feed"}, {gpt, ".ad-slot", "div.feed > .promoted:not(.own)"}},
        {"shop.test", {".own", ".promoted"}, {gpt}},
        {"news.test", {".ad-slot"}, {gpt, ".sponsored"}},
        {"www.news.test", {".ad-slot"}, {gpt, ".sponsored"}},
        {"www.example.co.uk", {}, {gpt, ".partner-box"}},
        {"quiet.test", {".ad-slot"}, {}},
        {"plain.test", {".ad-slot"}, {}},
        {"", {".ad-slot"}, {gpt, ".ad-slot"}},
    };
    for (const auto& [host, keys, hidden] : cases) {
        QString expected;
        // The whole text is compared, so the order counts too: general selectors, then those found
        // by key, then the site's own. With a rule for each selector, one that the browser rejects
        // voids only itself.
        for (const QString& selector : hidden)
            expected += selector + "{display:none!important}\n";
        EXPECT_EQ(filter.hidingStyle(host, keys), expected) << host << " " << qPrintable(keys.join(' '));
    }
}

} // namespace
