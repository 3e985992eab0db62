/*
 * Turns the text of ad-blocking lists into rules and answers two questions with them: whether a
 * request is refused, and which style sheet hides parts of a document. `parse` feeds a text line
 * by line to a `List`, which puts hiding rules into selector tables, network rules into three
 * indexes, and exceptions that name sites into sets. The constructor merges the hiding rules of
 * its lists into one `Hiding`, whose views point into the lists' strings, so the filter must keep
 * the lists alive. Network rules stay in their lists, which `blocks` consults in a fixed order of
 * precedence.
 */
#include "ContentFilter.h"
#include "ContentRules.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace lumagrid {

using namespace contentRules;

// Filled by `parseLine` while `parse` builds it, and constant from then on, so several filters can
// share one list.
class ContentFilter::List {
public:
    void parseLine(std::string_view line);

    RuleIndex blocking;
    // These win over exceptions: `blocks` asks them before it looks at `exceptions`.
    RuleIndex important;
    RuleIndex exceptions;
    /// Sites on which nothing is blocked or hidden, and those on which only the rules that name them hide.
    Names allowedSites;
    // Requests are still blocked on these sites, but no hiding rule applies there, not even one
    // that names the site.
    Names unhiddenSites;
    Names genericallyUnhiddenSites;
    std::vector<std::string> genericSelectors;
    // Selectors excepted without a domain. They cancel the same text among the generic selectors
    // of every list in a filter, but not among the selectors of a site.
    Names genericExceptions;
    std::map<std::string, std::vector<std::string>> siteSelectors;
    // Selectors that must not hide anything on a site, from "#@#" rules that name it and from
    // "~site" in ordinary hiding rules.
    std::map<std::string, std::vector<std::string>> siteExceptions;
    // Counts rules, not table entries: "a.com,b.com##.ad" adds one here and two to
    // `siteSelectors`.
    qsizetype hidingCount = 0;

private:
    void parseHiding(std::string_view domains, std::string_view selector, bool exception);
    void parseNetwork(std::string_view line);
};

// Sorts one line by its separator. A line that is a comment, a header or of an unsupported kind
// leaves nothing behind.
void ContentFilter::List::parseLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty() || line.front() == '!' || line.front() == '[')
        return;
    // A '#' may also belong to an address, so one that starts no separator is passed over and the
    // search goes on. The leftmost separator decides: "###top" splits at its first '#', which
    // leaves the selector "#top".
    for (size_t at = line.find('#'); at != std::string_view::npos; at = line.find('#', at + 1)) {
        const std::string_view rest = line.substr(at);
        if (rest.starts_with("##"))
            return parseHiding(line.substr(0, at), rest.substr(2), false);
        if (rest.starts_with("#@#"))
            return parseHiding(line.substr(0, at), rest.substr(3), true);
        // Scripts, extended selectors and styles of the lists' own making.
        for (const std::string_view other : {"#?#", "#$#", "#%#", "#@?#", "#@$#", "#@%#"})
            if (rest.starts_with(other))
                return;
    }
    if (line.find("$$") != std::string_view::npos)
        return;
    parseNetwork(line);
}

// Files one selector under the domains before its separator. "~a.com" excludes a domain:
// "b.com,~a.com##.ad" hides on b.com and is excepted on a.com, while "~a.com##.ad" becomes a
// generic selector with an exception for a.com.
void ContentFilter::List::parseHiding(std::string_view domainText, std::string_view selector, bool exception)
{
    if (hasUnsupportedSelector(selector))
        return;
    std::vector<std::string> domains, notDomains;
    // The test for '~' also serves as the number of characters to skip, 1 or 0.
    for (const std::string_view domain : split(domainText, ','))
        (domain.starts_with('~') ? notDomains : domains).push_back(lowered(domain.substr(domain.starts_with('~'))));
    ++hidingCount;
    const std::string text(selector);
    if (exception) {
        if (domainText.empty())
            genericExceptions.insert(text);
        for (const std::string& domain : domains)
            siteExceptions[domain].push_back(text);
        return;
    }
    // Excluded domains alone still leave a rule for all other sites, hence the test of `domains`
    // and not of the whole text.
    if (domains.empty())
        genericSelectors.push_back(text);
    for (const std::string& domain : domains)
        siteSelectors[domain].push_back(text);
    for (const std::string& domain : notDomains)
        siteExceptions[domain].push_back(text);
}

// Reads an optional "@@", the options after the last '$', and then the anchors and pattern.
// Nothing is stored before the end, so a return on the way drops the whole rule.
void ContentFilter::List::parseNetwork(std::string_view line)
{
    const bool exception = line.starts_with("@@");
    if (exception)
        line.remove_prefix(2);
    NetworkRule rule;
    std::string_view pattern = line;
    bool isImportant = false, unhides = false, unhidesGeneric = false, wholeSite = false;
    // The last '$' starts the options, so an earlier one stays part of the pattern.
    if (const size_t dollar = line.rfind('$'); dollar != std::string_view::npos) {
        pattern = line.substr(0, dollar);
        uint32_t wanted = 0, unwanted = 0;
        bool popup = false, document = false;
        for (const std::string_view option : split(line.substr(dollar + 1), ',')) {
            const bool negated = option.starts_with('~');
            // Takes the name without '~' and value: "domain=a.com" gives "domain". Without a '=',
            // `find` gives `npos`, and even less one that is long enough for `substr` to run to
            // the end.
            const std::string name = lowered(option.substr(negated, option.find('=') - negated));
            static const std::map<std::string, Resource, std::less<>> types{
                {"script", Resource::script},
                {"image", Resource::image},
                {"stylesheet", Resource::stylesheet},
                {"css", Resource::stylesheet},
                {"subdocument", Resource::subdocument},
                {"frame", Resource::subdocument},
                {"xmlhttprequest", Resource::xmlhttprequest},
                {"xhr", Resource::xmlhttprequest},
                {"media", Resource::media},
                {"font", Resource::font},
                {"object", Resource::object},
                {"ping", Resource::ping},
                {"beacon", Resource::ping},
                {"websocket", Resource::websocket},
                {"other", Resource::other}};
            if (const auto type = types.find(name); type != types.end()) {
                (negated ? unwanted : wanted) |= 1u << int(type->second);
            } else if (name == "third-party" || name == "3p") {
                // "~third-party" means the same as "first-party", so both set 0, and their
                // opposites set 1.
                rule.party = negated ? 0 : 1;
            } else if (name == "first-party" || name == "1p") {
                // The mirror image of the branch above.
                rule.party = negated ? 1 : 0;
            } else if (name == "domain" && !negated && option.size() > 7) {
                // "domain=" has seven characters. An option with nothing after them misses this
                // branch and ends in the last one, which drops the rule.
                for (const std::string_view domain : split(option.substr(7), '|'))
                    (domain.starts_with('~') ? rule.notDomains : rule.domains)
                        .push_back(lowered(domain.substr(domain.starts_with('~'))));
            } else if (name == "important" && !negated) {
                isImportant = true;
            } else if (name == "popup" && !negated) {
                popup = true;
            } else if ((name == "document" || name == "doc") && !negated) {
                document = true;
            } else if ((name == "elemhide" || name == "ehide") && exception) {
                unhides = true;
            } else if ((name == "generichide" || name == "ghide") && exception) {
                unhidesGeneric = true;
            } else if (name == "all" && !negated) {
                wanted = allTypes;
            } else {
                // An unknown option may narrow the rule. Ignoring it could block more than the
                // list means, so the rule goes.
                return;
            }
        }
        // Pop-ups are never opened and the page's own document is never blocked, so rules for them alone go.
        if ((popup || (document && !exception)) && !wanted)
            return;
        wholeSite = document && exception;
        // Types are bits at their position in `Resource`: "script,image" gives 4 | 8 = 12. Negated
        // types alone start from all, so "~image" means everything but images.
        if (wanted || unwanted)
            rule.types = (wanted ? wanted : allTypes) & ~unwanted;
    }
    // `blocks` lowers the address too, so patterns match whatever the case.
    std::string text = lowered(pattern);
    // A pattern between two slashes is a regular expression, which is not supported. A lone "/" is
    // an ordinary pattern.
    if (text.size() > 1 && text.front() == '/' && text.back() == '/')
        return;
    // Must come before the test for a single '|', which would match here as well.
    if (text.starts_with("||")) {
        rule.anchor = NetworkRule::Anchor::host;
        text.erase(0, 2);
    } else if (text.starts_with('|')) {
        rule.anchor = NetworkRule::Anchor::start;
        text.erase(0, 1);
    }
    if (text.ends_with('|')) {
        rule.toEnd = true;
        text.pop_back();
    }
    // A pattern without an anchor may start anywhere, so a leading star adds nothing. Removing it
    // also reduces "*" to the empty text that is tested for below.
    while (rule.anchor == NetworkRule::Anchor::none && text.starts_with('*'))
        text.erase(0, 1);
    while (!rule.toEnd && text.ends_with('*'))
        text.pop_back();

    if (unhides || unhidesGeneric || wholeSite) {
        // These name sites, not requests.
        const size_t end = text.find_first_of("^/");
        // The site is what stands before the first '^' or '/': "||example.com^" gives
        // "example.com". Without a host anchor there is no site to name.
        if (rule.anchor != NetworkRule::Anchor::host || end == 0)
            return;
        const std::string site = text.substr(0, end);
        if (wholeSite)
            allowedSites.insert(site);
        if (unhides)
            unhiddenSites.insert(site);
        if (unhidesGeneric)
            genericallyUnhiddenSites.insert(site);
        return;
    }
    // A rule for every address is meant for a few sites at most.
    if (text.empty() && rule.domains.empty())
        return;
    // An exception goes to `exceptions` even when it is marked important.
    rule.pattern = std::move(text);
    (exception ? exceptions : isImportant ? important : blocking).add(std::move(rule));
}

std::shared_ptr<const ContentFilter::List> ContentFilter::parse(const QByteArray& text)
{
    auto list = std::make_shared<List>();
    const std::string_view all(text.constData(), size_t(text.size()));
    for (size_t start = 0; start < all.size();) {
        // The last line may lack a line break. `find` then gives `npos`, which the minimum turns
        // into the end of the text.
        const size_t end = std::min(all.find('\n', start), all.size());
        list->parseLine(all.substr(start, end - start));
        start = end + 1;
    }
    for (RuleIndex* index : {&list->blocking, &list->important, &list->exceptions})
        index->shrink();
    return list;
}

// Site sets hold a name once, so a repeated exception counts once, and a rule with both "elemhide"
// and "generichide" counts in two sets.
qsizetype ContentFilter::ruleCount(const List& list)
{
    return list.blocking.size() + list.important.size() + list.exceptions.size() + list.hidingCount
        + qsizetype(list.allowedSites.size() + list.unhiddenSites.size() + list.genericallyUnhiddenSites.size());
}

namespace {

/// The first class or identifier that an element must have for `selector` to match it, or nothing.
std::string keyOf(std::string_view selector)
{
    // Names inside parentheses, brackets or quotes are no requirement: ":not(.x) #top" gives
    // "#top", and "a[href='.ad']" gives nothing.
    int depth = 0;
    bool inBrackets = false;
    char quote = 0;
    for (size_t at = 0; at < selector.size(); ++at) {
        const char c = selector[at];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '\\' || (c == ',' && depth == 0 && !inBrackets)) {
            return {};
        } else if (c == '[' || c == ']') {
            inBrackets = c == '[';
        } else if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
        } else if ((c == '.' || c == '#') && depth == 0 && !inBrackets) {
            size_t end = at + 1;
            // Bytes from 0x80 belong to UTF-8 letters, which names may contain. The casts matter,
            // as `isalnum` is undefined for negative values.
            while (end < selector.size()
                   && (isalnum(uchar(selector[end])) || selector[end] == '-' || selector[end] == '_'
                       || uchar(selector[end]) >= 0x80))
                ++end;
            if (end > at + 1)
                return std::string(selector.substr(at, end - at));
        }
    }
    return {};
}

/// The names under which the rules of `host` and of the domains above it are kept, `example.*` among them.
std::vector<std::string> namesOf(const std::string& host)
{
    std::vector<std::string> names;
    for (size_t at = 0; at < host.size(); at = host.find('.', at) + 1) {
        names.push_back(host.substr(at));
        const size_t dot = host.find('.', at);
        if (dot == std::string::npos)
            break;
        names.push_back(host.substr(at, dot - at) + ".*");
    }
    return names;
}

} // namespace

/// Views of the selectors of the lists, which the filter keeps.
struct ContentFilter::Hiding {
    // Generic selectors for which `keyOf` found no key. They go into the style sheet whatever keys
    // a document has.
    std::vector<std::string_view> unkeyed;
    NameMap<std::vector<std::string_view>> keyed;
    NameMap<std::vector<std::string_view>> sites;
    NameMap<std::unordered_set<std::string_view>> exceptions;
    Names unhidden;
    Names genericallyUnhidden;
};

ContentFilter::ContentFilter(std::vector<std::shared_ptr<const List>> lists) : m_lists(std::move(lists))
{
    auto hiding = std::make_shared<Hiding>();
    Names exceptions;
    std::unordered_set<std::string_view> seen;
    for (const auto& list : m_lists) {
        exceptions.insert(list->genericExceptions.begin(), list->genericExceptions.end());
        hiding->unhidden.insert(list->unhiddenSites.begin(), list->unhiddenSites.end());
        // A site on which nothing is blocked has nothing hidden either.
        hiding->unhidden.insert(list->allowedSites.begin(), list->allowedSites.end());
        hiding->genericallyUnhidden.insert(list->genericallyUnhiddenSites.begin(),
                                           list->genericallyUnhiddenSites.end());
        for (const auto& [site, selectors] : list->siteSelectors) {
            auto& kept = hiding->sites[site];
            kept.insert(kept.end(), selectors.begin(), selectors.end());
        }
        for (const auto& [site, selectors] : list->siteExceptions)
            hiding->exceptions[site].insert(selectors.begin(), selectors.end());
    }
    // A second pass, as a generic exception in a later list must also cancel a selector of an
    // earlier one.
    for (const auto& list : m_lists) {
        // Has to be a reference: the views stored below would outlive a copy.
        for (const std::string& selector : list->genericSelectors) {
            if (exceptions.contains(selector) || !seen.insert(selector).second)
                continue;
            if (std::string key = keyOf(selector); !key.empty())
                hiding->keyed[std::move(key)].push_back(selector);
            else
                hiding->unkeyed.push_back(selector);
        }
    }
    m_hiding = std::move(hiding);
}

// Adds generic selectors without a key, then those for `keys`, then those of the site. Exceptions
// of the host and of the domains above it apply to all three.
QString ContentFilter::hidingStyle(const QString& host, const QStringList& keys) const
{
    const Hiding& hiding = *m_hiding;
    const std::vector<std::string> names = namesOf(lowered(host.toStdString()));
    if (std::ranges::any_of(names, [&](const std::string& name) { return hiding.unhidden.contains(name); }))
        return {};
    std::vector<const std::unordered_set<std::string_view>*> exceptions;
    for (const std::string& name : names)
        if (const auto found = hiding.exceptions.find(name); found != hiding.exceptions.end())
            exceptions.push_back(&found->second);
    std::string css;
    std::unordered_set<std::string_view> taken;
    // Gives each selector a rule of its own, since CSS discards a whole rule when one selector in
    // its list is invalid. `taken` keeps a selector that is both generic and a site's from
    // appearing twice.
    const auto take = [&](const std::vector<std::string_view>& selectors) {
        for (const std::string_view selector : selectors)
            if (std::ranges::none_of(exceptions, [&](const auto* except) { return except->contains(selector); })
                && taken.insert(selector).second)
                ((css += selector) += hidingRule) += '\n';
    };
    if (std::ranges::none_of(names,
                             [&](const std::string& name) { return hiding.genericallyUnhidden.contains(name); })) {
        take(hiding.unkeyed);
        for (const QString& key : keys)
            if (const auto found = hiding.keyed.find(key.toStdString()); found != hiding.keyed.end())
                take(found->second);
    }
    // Outside the condition above, as "generichide" spares a site the generic selectors and not
    // those that name it.
    for (const std::string& name : names)
        if (const auto found = hiding.sites.find(name); found != hiding.sites.end())
            take(found->second);
    return QString::fromStdString(css);
}

// Finds the host within the address, then asks the lists: allowed sites first, then important
// rules, blocking rules and exceptions.
bool ContentFilter::blocks(const QString& url, const QString& contextHost, Resource type) const
{
    const std::string address = lowered(url.toStdString());
    const size_t scheme = address.find("://");
    // An address without "://", such as "data:image/png;base64,AAAA", is let through.
    if (scheme == std::string::npos)
        return false;
    const size_t authority = scheme + 3;
    const size_t authorityEnd = std::min(address.find_first_of("/?#", authority), address.size());
    size_t hostStart = authority;
    if (const size_t at = address.rfind('@', authorityEnd); at != std::string::npos && at >= authority)
        hostStart = at + 1;
    size_t hostEnd = address.find(':', hostStart);
    // A colon beyond the authority belongs to the path or query, not to a port.
    if (hostEnd == std::string::npos || hostEnd > authorityEnd)
        hostEnd = authorityEnd;
    const std::string context = lowered(contextHost.toStdString());
    const Request request{
        address, hostStart, hostEnd, context, siteOf(address.substr(hostStart, hostEnd - hostStart)) != siteOf(context),
        type};

    const auto allowedHere = [&](const Names& sites) {
        for (size_t at = 0; !context.empty(); at = context.find('.', at) + 1) {
            if (sites.contains(std::string_view(context).substr(at)))
                return true;
            if (context.find('.', at) == std::string::npos)
                break;
        }
        return false;
    };
    // Looks at the site of the document, not at the address requested, and overrides even
    // important rules.
    for (const auto& list : m_lists)
        if (allowedHere(list->allowedSites))
            return false;
    if (std::ranges::any_of(m_lists, [&](const auto& list) { return list->important.matches(request); }))
        return true;
    if (std::ranges::none_of(m_lists, [&](const auto& list) { return list->blocking.matches(request); }))
        return false;
    // Reached when a blocking rule matches. An exception in any list is enough to let the request
    // through.
    return std::ranges::none_of(m_lists, [&](const auto& list) { return list->exceptions.matches(request); });
}

} // namespace lumagrid
