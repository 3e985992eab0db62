#include "ContentFilter.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace lumagrid {

namespace {

using Resource = ContentFilter::Resource;
constexpr uint32_t allTypes = (1u << (int(Resource::other) + 1)) - 1;
constexpr std::string_view hidingRule = "{display:none!important}";

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using Names = std::unordered_set<std::string, Hash, std::equal_to<>>;
template <class T> using NameMap = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%';
}

bool isSeparator(char c)
{
    return !isTokenChar(c) && !(c >= 'A' && c <= 'Z') && c != '_' && c != '-' && c != '.';
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return result;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

/// Whether `host` is `domain` or lies under it. A domain that ends in `.*` stands for that name under any ending.
bool isUnder(std::string_view host, std::string_view domain)
{
    if (domain.ends_with(".*")) {
        const std::string_view name = domain.substr(0, domain.size() - 1);
        return host.starts_with(name) || host.find('.' + std::string(name)) != std::string_view::npos;
    }
    return host == domain
        || (host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
}

/// The part of a host name that one owner registers, near enough: the last two labels, or three under the common
/// second-level endings of country domains (`example.co.uk`).
std::string_view siteOf(std::string_view host)
{
    if (!host.empty() && host.back() >= '0' && host.back() <= '9')
        return host;
    const size_t last = host.rfind('.');
    if (last == std::string_view::npos || last == 0)
        return host;
    const size_t second = host.rfind('.', last - 1);
    if (second == std::string_view::npos)
        return host;
    const std::string_view label = host.substr(second + 1, last - second - 1);
    const bool countryEnding = host.size() - last - 1 == 2
        && (label.size() <= 2 || label == "com" || label == "net" || label == "org" || label == "gov" || label == "edu"
            || label == "gob" || label == "mil");
    if (!countryEnding)
        return host.substr(second + 1);
    const size_t third = host.rfind('.', second - 1);
    return second == 0 || third == std::string_view::npos ? host : host.substr(third + 1);
}

/// Whether `pattern` matches `text` from `start` on: `*` stands for any run of characters and `^` for a separator or
/// the end. With `toEnd` the match must reach the end of the text.
bool matchesAt(std::string_view pattern, std::string_view text, size_t start, bool toEnd)
{
    size_t p = 0, t = start, star = std::string_view::npos, starText = 0;
    while (true) {
        if (p == pattern.size()) {
            if (!toEnd || t == text.size())
                return true;
        } else if (pattern[p] == '*') {
            star = p++;
            starText = t;
            continue;
        } else if (t < text.size() && (pattern[p] == '^' ? isSeparator(text[t]) : pattern[p] == text[t])) {
            ++p;
            ++t;
            continue;
        } else if (pattern[p] == '^' && t == text.size()) {
            ++p;
            continue;
        }
        if (star == std::string_view::npos || starText >= text.size())
            return false;
        p = star + 1;
        t = ++starText;
    }
}

struct Request {
    std::string_view url;
    size_t hostStart;
    size_t hostEnd;
    std::string_view contextHost;
    bool thirdParty;
    Resource type;

    std::string_view host() const { return url.substr(hostStart, hostEnd - hostStart); }
};

/// Host names in one block of text, found by their hash: a list names some 80,000 of them, and a set of strings would
/// hold three times their size.
class HostSet {
public:
    void insert(std::string_view host)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const auto slot = find(host);
        if (m_slots[slot])
            return;
        m_slots[slot] = uint32_t(m_text.size() + 1);
        (m_text += host) += '\0';
        ++m_count;
    }
    bool contains(std::string_view host) const { return !m_slots.empty() && m_slots[find(host)] != 0; }
    size_t size() const { return m_count; }
    void shrink() { m_text.shrink_to_fit(); }

private:
    std::string_view at(uint32_t slot) const { return m_text.c_str() + m_slots[slot] - 1; }
    size_t find(std::string_view host) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = std::hash<std::string_view>()(host) & mask;
        while (m_slots[slot] && at(uint32_t(slot)) != host)
            slot = (slot + 1) & mask;
        return slot;
    }
    void grow()
    {
        std::vector<uint32_t> old =
            std::exchange(m_slots, std::vector<uint32_t>(std::max<size_t>(1024, m_slots.size() * 2)));
        for (const uint32_t offset : old) {
            if (!offset)
                continue;
            const std::string_view host = m_text.c_str() + offset - 1;
            size_t slot = std::hash<std::string_view>()(host) & (m_slots.size() - 1);
            while (m_slots[slot])
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = offset;
        }
    }

    std::string m_text;
    std::vector<uint32_t> m_slots;
    size_t m_count = 0;
};

struct NetworkRule {
    /// Lowercase, without its anchors; for a rule kept under its host, what follows the host.
    std::string pattern;
    enum class Anchor : uint8_t { none, start, host, afterHost } anchor = Anchor::none;
    bool toEnd = false;
    /// 1 for third-party requests only, 0 for first-party ones only.
    int8_t party = -1;
    uint32_t types = allTypes;
    std::vector<std::string> domains;
    std::vector<std::string> notDomains;

    bool applies(const Request& request) const
    {
        if (!(types & (1u << int(request.type))))
            return false;
        if (party >= 0 && (request.contextHost.empty() || int(request.thirdParty) != party))
            return false;
        if (domains.empty() && notDomains.empty())
            return true;
        if (request.contextHost.empty())
            return false;
        const auto under = [&](const std::string& domain) { return isUnder(request.contextHost, domain); };
        return (domains.empty() || std::ranges::any_of(domains, under)) && std::ranges::none_of(notDomains, under);
    }

    bool matches(const Request& request) const
    {
        const std::string_view url = request.url;
        switch (anchor) {
        case Anchor::afterHost: return matchesAt(pattern, url, request.hostEnd, toEnd);
        case Anchor::start: return matchesAt(pattern, url, 0, toEnd);
        case Anchor::host:
            for (size_t at = request.hostStart; at < request.hostEnd; ++at)
                if ((at == request.hostStart || url[at - 1] == '.') && matchesAt(pattern, url, at, toEnd))
                    return true;
            return false;
        case Anchor::none: break;
        }
        const char first = pattern.empty() ? '*' : pattern.front();
        if (first == '*' || first == '^') {
            for (size_t at = 0; at <= url.size(); ++at)
                if (matchesAt(pattern, url, at, toEnd))
                    return true;
            return false;
        }
        for (size_t at = url.find(first); at != std::string_view::npos; at = url.find(first, at + 1))
            if (matchesAt(pattern, url, at, toEnd))
                return true;
        return false;
    }
};

/// Rules kept where a request finds them without looking at the others: under their host, or under a word of the
/// address that they need.
struct RuleIndex {
    std::vector<NetworkRule> rules;
    HostSet plainHosts;
    NameMap<std::vector<uint32_t>> byHost;
    NameMap<std::vector<uint32_t>> byToken;
    std::vector<uint32_t> unindexed;

    static std::string_view bestToken(std::string_view pattern, bool anchoredStart, bool anchoredEnd)
    {
        // A word next to a wildcard or an open end may be part of a longer word of the address.
        std::string_view best;
        bool bestIsCommon = true;
        for (size_t start = 0; start < pattern.size();) {
            if (!isTokenChar(pattern[start])) {
                ++start;
                continue;
            }
            size_t end = start;
            while (end < pattern.size() && isTokenChar(pattern[end]))
                ++end;
            const bool bounded = (start > 0 ? pattern[start - 1] != '*' : anchoredStart)
                && (end < pattern.size() ? pattern[end] != '*' : anchoredEnd);
            const std::string_view token = pattern.substr(start, end - start);
            const bool common = token == "http" || token == "https" || token == "www" || token == "com" || token == "js"
                || token == "html";
            if (bounded && token.size() >= 2
                && (best.empty() || (bestIsCommon && !common)
                    || (common == bestIsCommon && token.size() > best.size()))) {
                best = token;
                bestIsCommon = common;
            }
            start = end;
        }
        return best;
    }

    void add(NetworkRule rule)
    {
        const auto id = uint32_t(rules.size());
        if (rule.anchor == NetworkRule::Anchor::host) {
            const std::string& pattern = rule.pattern;
            const size_t hostEnd = pattern.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-_");
            const size_t length = hostEnd == std::string::npos ? pattern.size() : hostEnd;
            const bool wholeHost = length > 0 && pattern[length - 1] != '.' && length < pattern.size()
                && (pattern[length] == '^' || pattern[length] == '/');
            if (wholeHost) {
                std::string host = pattern.substr(0, length);
                if (pattern.size() == length + 1 && pattern[length] == '^' && !rule.toEnd && rule.types == allTypes
                    && rule.party < 0 && rule.domains.empty() && rule.notDomains.empty()) {
                    plainHosts.insert(host);
                    return;
                }
                rule.pattern.erase(0, length);
                rule.anchor = NetworkRule::Anchor::afterHost;
                byHost[std::move(host)].push_back(id);
                rules.push_back(std::move(rule));
                return;
            }
        }
        const std::string_view token = bestToken(rule.pattern, rule.anchor != NetworkRule::Anchor::none, rule.toEnd);
        if (token.empty())
            unindexed.push_back(id);
        else
            byToken[std::string(token)].push_back(id);
        rules.push_back(std::move(rule));
    }

    bool matches(const Request& request) const
    {
        const auto check = [&](const std::vector<uint32_t>& ids) {
            return std::ranges::any_of(
                ids, [&](uint32_t id) { return rules[id].applies(request) && rules[id].matches(request); });
        };
        const std::string_view host = request.host();
        for (size_t at = 0; at < host.size(); at = host.find('.', at) + 1) {
            const std::string_view suffix = host.substr(at);
            if (plainHosts.contains(suffix))
                return true;
            if (const auto found = byHost.find(suffix); found != byHost.end() && check(found->second))
                return true;
            if (host.find('.', at) == std::string_view::npos)
                break;
        }
        const std::string_view url = request.url;
        for (size_t start = 0; start < url.size();) {
            if (!isTokenChar(url[start])) {
                ++start;
                continue;
            }
            size_t end = start;
            while (end < url.size() && isTokenChar(url[end]))
                ++end;
            if (const auto found = byToken.find(url.substr(start, end - start));
                found != byToken.end() && check(found->second))
                return true;
            start = end;
        }
        return check(unindexed);
    }

    qsizetype size() const { return qsizetype(rules.size()) + qsizetype(plainHosts.size()); }
    void shrink()
    {
        rules.shrink_to_fit();
        plainHosts.shrink();
    }
};

bool hasUnsupportedSelector(std::string_view selector)
{
    // Pseudo-classes of the lists' own that no browser knows; one of them would void the whole style sheet's rule.
    static constexpr std::string_view unsupported[] = {
        ":-abp-",   ":has-text(",     ":contains(",        ":xpath(",        ":upward(", ":remove(",
        ":style(",  ":matches-",      ":min-text-length(", ":watch-attr(",   ":others(", ":if(",
        ":if-not(", ":nth-ancestor(", ":remove-attr(",     ":remove-class(", ":spath("};
    return selector.empty() || selector.starts_with("+js(") || selector.starts_with('^')
        || selector.find_first_of("{}\t\x1f") != std::string_view::npos
        || std::ranges::any_of(unsupported,
                               [&](std::string_view name) { return selector.find(name) != std::string_view::npos; });
}

} // namespace

class ContentFilter::List {
public:
    void parseLine(std::string_view line);

    RuleIndex blocking;
    RuleIndex important;
    RuleIndex exceptions;
    /// Sites on which nothing is blocked or hidden, and those on which only the rules that name them hide.
    Names allowedSites;
    Names unhiddenSites;
    Names genericallyUnhiddenSites;
    std::vector<std::string> genericSelectors;
    Names genericExceptions;
    std::map<std::string, std::vector<std::string>> siteSelectors;
    std::map<std::string, std::vector<std::string>> siteExceptions;
    qsizetype hidingCount = 0;

private:
    void parseHiding(std::string_view domains, std::string_view selector, bool exception);
    void parseNetwork(std::string_view line);
};

void ContentFilter::List::parseLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty() || line.front() == '!' || line.front() == '[')
        return;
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

void ContentFilter::List::parseHiding(std::string_view domainText, std::string_view selector, bool exception)
{
    if (hasUnsupportedSelector(selector))
        return;
    std::vector<std::string> domains, notDomains;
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
    if (domains.empty())
        genericSelectors.push_back(text);
    for (const std::string& domain : domains)
        siteSelectors[domain].push_back(text);
    for (const std::string& domain : notDomains)
        siteExceptions[domain].push_back(text);
}

void ContentFilter::List::parseNetwork(std::string_view line)
{
    const bool exception = line.starts_with("@@");
    if (exception)
        line.remove_prefix(2);
    NetworkRule rule;
    std::string_view pattern = line;
    bool isImportant = false, unhides = false, unhidesGeneric = false, wholeSite = false;
    if (const size_t dollar = line.rfind('$'); dollar != std::string_view::npos) {
        pattern = line.substr(0, dollar);
        uint32_t wanted = 0, unwanted = 0;
        bool popup = false, document = false;
        for (const std::string_view option : split(line.substr(dollar + 1), ',')) {
            const bool negated = option.starts_with('~');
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
                rule.party = negated ? 0 : 1;
            } else if (name == "first-party" || name == "1p") {
                rule.party = negated ? 1 : 0;
            } else if (name == "domain" && !negated && option.size() > 7) {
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
                return;
            }
        }
        // Pop-ups are never opened and the page's own document is never blocked, so rules for them alone go.
        if ((popup || (document && !exception)) && !wanted)
            return;
        wholeSite = document && exception;
        if (wanted || unwanted)
            rule.types = (wanted ? wanted : allTypes) & ~unwanted;
    }
    std::string text = lowered(pattern);
    if (text.size() > 1 && text.front() == '/' && text.back() == '/')
        return;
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
    while (rule.anchor == NetworkRule::Anchor::none && text.starts_with('*'))
        text.erase(0, 1);
    while (!rule.toEnd && text.ends_with('*'))
        text.pop_back();

    if (unhides || unhidesGeneric || wholeSite) {
        // These name sites, not requests.
        const size_t end = text.find_first_of("^/");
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
    rule.pattern = std::move(text);
    (exception ? exceptions : isImportant ? important : blocking).add(std::move(rule));
}

std::shared_ptr<const ContentFilter::List> ContentFilter::parse(const QByteArray& text)
{
    auto list = std::make_shared<List>();
    const std::string_view all(text.constData(), size_t(text.size()));
    for (size_t start = 0; start < all.size();) {
        const size_t end = std::min(all.find('\n', start), all.size());
        list->parseLine(all.substr(start, end - start));
        start = end + 1;
    }
    for (RuleIndex* index : {&list->blocking, &list->important, &list->exceptions})
        index->shrink();
    return list;
}

qsizetype ContentFilter::ruleCount(const List& list)
{
    return list.blocking.size() + list.important.size() + list.exceptions.size() + list.hidingCount
        + qsizetype(list.allowedSites.size() + list.unhiddenSites.size() + list.genericallyUnhiddenSites.size());
}

namespace {

/// The first class or identifier that an element must have for `selector` to match it, or nothing.
std::string keyOf(std::string_view selector)
{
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
    for (const auto& list : m_lists) {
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
    for (const std::string& name : names)
        if (const auto found = hiding.sites.find(name); found != hiding.sites.end())
            take(found->second);
    return QString::fromStdString(css);
}

bool ContentFilter::blocks(const QString& url, const QString& contextHost, Resource type) const
{
    const std::string address = lowered(url.toStdString());
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return false;
    const size_t authority = scheme + 3;
    const size_t authorityEnd = std::min(address.find_first_of("/?#", authority), address.size());
    size_t hostStart = authority;
    if (const size_t at = address.rfind('@', authorityEnd); at != std::string::npos && at >= authority)
        hostStart = at + 1;
    size_t hostEnd = address.find(':', hostStart);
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
    for (const auto& list : m_lists)
        if (allowedHere(list->allowedSites))
            return false;
    if (std::ranges::any_of(m_lists, [&](const auto& list) { return list->important.matches(request); }))
        return true;
    if (std::ranges::none_of(m_lists, [&](const auto& list) { return list->blocking.matches(request); }))
        return false;
    return std::ranges::none_of(m_lists, [&](const auto& list) { return list->exceptions.matches(request); });
}

} // namespace lumagrid
