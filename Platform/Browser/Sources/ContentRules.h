/*
 * Finds out whether a web request meets one of many rules without trying them all. RuleIndex::add
 * files a rule under a whole host name, under a word that its pattern needs, or in a remaining
 * list; RuleIndex::matches looks up the request's host and parent domains, then the words of its
 * address, then goes through that list. A candidate counts once NetworkRule::applies accepts the
 * type, party and page and NetworkRule::matches accepts the address. Letters are compared exactly,
 * so patterns, hosts and addresses must be lowercased beforehand.
 */
#pragma once

#include "ContentFilter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// The pieces that a filter's lists are read into and matched by: host sets, network rules and their index.
namespace lumagrid::contentRules {

using Resource = ContentFilter::Resource;
// One bit for each resource type, which needs `other` to stay the last enumerator: were its value
// 3, this would be (1 << 4) - 1 = 15, four bits set.
constexpr uint32_t allTypes = (1u << (int(Resource::other) + 1)) - 1;
// Follows a selector to make a whole style rule; `!important` lets it win over the page's ordinary
// declarations.
constexpr std::string_view hidingRule = "{display:none!important}";

// Together with std::equal_to<>, `is_transparent` lets the containers below be searched by a
// string_view without building a std::string for each lookup.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using Names = std::unordered_set<std::string, Hash, std::equal_to<>>;
template <class T> using NameMap = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

// Uppercase letters are no part of a word, so text must be lowercased before it is cut into words.
inline bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%';
}

// Not the opposite of isTokenChar: `_`, `-` and `.` end a word but are no separators. Bytes beyond
// ASCII count as separators.
inline bool isSeparator(char c)
{
    return !isTokenChar(c) && !(c >= 'A' && c <= 'Z') && c != '_' && c != '-' && c != '.';
}

inline std::string lowered(std::string_view text)
{
    std::string result(text);
    // Changes ASCII letters only, whatever the locale, so offsets into the text stay valid.
    std::ranges::transform(result, result.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    return result;
}

// Leaves out empty parts, so "a||b" split at `|` gives "a" and "b". The parts are views into
// `text`, which must outlive them.
inline std::vector<std::string_view> split(std::string_view text, char separator)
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
inline bool isUnder(std::string_view host, std::string_view domain)
{
    if (domain.ends_with(".*")) {
        const std::string_view name = domain.substr(0, domain.size() - 1);
        return host.starts_with(name) || host.find('.' + std::string(name)) != std::string_view::npos;
    }
    // The dot before the ending keeps "notads.test" from passing for "ads.test".
    return host == domain
        || (host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
}

/// The part of a host name that one owner registers, near enough: the last two labels, or three under the common
/// second-level endings of country domains (`example.co.uk`).
inline std::string_view siteOf(std::string_view host)
{
    // A last digit means an IPv4 address, whose parts are no domains.
    if (!host.empty() && host.back() >= '0' && host.back() <= '9')
        return host;
    const size_t last = host.rfind('.');
    // A dot at position 0 is caught here because `last - 1` would wrap to npos and search the
    // whole host again.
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
inline bool matchesAt(std::string_view pattern, std::string_view text, size_t start, bool toEnd)
{
    // `star` is the last `*` seen and `starText` the place where its run ends. On a mismatch only
    // that star takes one more character: "a*c" on "abbc" fails with the run ending at 1 and 2 and
    // matches at 3. Earlier stars need no retry, since the last one can take up the same
    // characters.
    size_t p = 0, t = start, star = std::string_view::npos, starText = 0;
    while (true) {
        // With `toEnd`, a pattern used up too early falls through to the retry below: "*ad" on
        // "adad" matches only at the second "ad".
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
            // The end of the text stands in for a separator, so nothing of the text is used up.
            ++p;
            continue;
        }
        // `starText` grows with each retry, so the loop ends at the latest when the star has taken
        // the whole text.
        if (star == std::string_view::npos || starText >= text.size())
            return false;
        p = star + 1;
        t = ++starText;
    }
}

// Holds views and offsets into text that must outlive it. `hostEnd` is the position just behind
// the host, where the pattern of an `afterHost` rule begins. An empty `contextHost` means that the
// requesting page is unknown.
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
        // Must come before find(), which needs slots to search. At least half of them stay empty,
        // and an empty slot is what ends a search there: 1024 slots take 512 hosts, and the 513th
        // doubles them.
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const auto slot = find(host);
        if (m_slots[slot])
            return;
        // Stored plus one, because 0 marks an empty slot: behind "a.test" and its zero byte the
        // next host gets 7 + 1 = 8. The size must be read before the host is appended.
        m_slots[slot] = uint32_t(m_text.size() + 1);
        (m_text += host) += '\0';
        ++m_count;
    }
    // With no slots yet, the mask in find() would wrap and the index would run outside the vector.
    bool contains(std::string_view host) const { return !m_slots.empty() && m_slots[find(host)] != 0; }
    size_t size() const { return m_count; }
    void shrink() { m_text.shrink_to_fit(); }

private:
    std::string_view at(uint32_t slot) const { return m_text.c_str() + m_slots[slot] - 1; }
    // Gives the slot that holds the host or else the empty one where it belongs. Masking the hash
    // works because the number of slots is a power of two, 1024 doubled by grow().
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
        // A host's slot depends on the number of slots, so each offset is placed anew. The text
        // itself does not move, and its hosts are already distinct, so no names are compared.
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
    // `host` lets the pattern begin at any label of the host name; `afterHost` is what
    // RuleIndex::add makes of such a rule when it cuts the host off the pattern.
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
        // A rule for one party cannot be decided without knowing the page, so it does not apply
        // then.
        if (party >= 0 && (request.contextHost.empty() || int(request.thirdParty) != party))
            return false;
        if (domains.empty() && notDomains.empty())
            return true;
        // This holds even for a rule that only names excluded domains.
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
            // For "sub.ads.test" the pattern is tried at "sub", "ads" and "test", so a name that
            // merely ends in the same letters does not match.
            for (size_t at = request.hostStart; at < request.hostEnd; ++at)
                if ((at == request.hostStart || url[at - 1] == '.') && matchesAt(pattern, url, at, toEnd))
                    return true;
            return false;
        case Anchor::none: break;
        }
        // An empty pattern is treated as a wildcard. Wildcards and `^` have no fixed first
        // character to search for, so every position is tried, including the end, where `^` can
        // match too.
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
    // The lists of ids below are positions in this vector, so rules may be appended but not moved
    // or removed.
    std::vector<NetworkRule> rules;
    HostSet plainHosts;
    NameMap<std::vector<uint32_t>> byHost;
    NameMap<std::vector<uint32_t>> byToken;
    // Rules without a usable word; they are tried for each request that nothing else has matched.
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
            // Lookup is by whole words, so a word that the address might continue must not be
            // used: a rule "/banner*" filed under "banner" would miss "/banners".
            const bool bounded = (start > 0 ? pattern[start - 1] != '*' : anchoredStart)
                && (end < pattern.size() ? pattern[end] != '*' : anchoredEnd);
            const std::string_view token = pattern.substr(start, end - start);
            // These occur in so many addresses that rules filed under them would be tried nearly
            // every time, so they are a last resort.
            const bool common = token == "http" || token == "https" || token == "www" || token == "com" || token == "js"
                || token == "html";
            // An uncommon word beats a common one, and the longer wins among equals:
            // "-ad-300x250." is filed under "300x250", not "ad".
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
            // The host is complete only if a separator follows. "ads.example." or a bare "ads"
            // could go on in the address, so such rules are filed by word instead.
            const bool wholeHost = length > 0 && pattern[length - 1] != '.' && length < pattern.size()
                && (pattern[length] == '^' || pattern[length] == '/');
            if (wholeHost) {
                std::string host = pattern.substr(0, length);
                // A rule that says no more than "this host and all under it" is kept as a bare
                // name. "cdn.tracker.test/pixel^" says more, so it is filed under its host with
                // the pattern "/pixel^".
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
        // The token is a view into the rule's pattern and must be copied into the map before the
        // rule is moved.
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
        // For "sub.adnetwork.test" this looks up the full name, then "adnetwork.test", then
        // "test".
        for (size_t at = 0; at < host.size(); at = host.find('.', at) + 1) {
            const std::string_view suffix = host.substr(at);
            if (plainHosts.contains(suffix))
                return true;
            if (const auto found = byHost.find(suffix); found != byHost.end() && check(found->second))
                return true;
            // Without this break, find() would give npos, adding 1 would wrap to 0, and the loop
            // would begin again without end.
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

    // A plain host that is added twice counts once; other duplicates count each time.
    qsizetype size() const { return qsizetype(rules.size()) + qsizetype(plainHosts.size()); }
    void shrink()
    {
        rules.shrink_to_fit();
        plainHosts.shrink();
    }
};

inline bool hasUnsupportedSelector(std::string_view selector)
{
    // Pseudo-classes of the lists' own that no browser knows; one of them would void the whole style sheet's rule.
    static constexpr std::string_view unsupported[] = {
        ":-abp-",   ":has-text(",     ":contains(",        ":xpath(",        ":upward(", ":remove(",
        ":style(",  ":matches-",      ":min-text-length(", ":watch-attr(",   ":others(", ":if(",
        ":if-not(", ":nth-ancestor(", ":remove-attr(",     ":remove-class(", ":spath("};
    // A brace would end the selector early and change the style sheet around it. The names are
    // searched for anywhere in the selector, so ".box:-abp-has(.ad)" is refused while ":not(.own)"
    // passes.
    return selector.empty() || selector.starts_with("+js(") || selector.starts_with('^')
        || selector.find_first_of("{}\t\x1f") != std::string_view::npos
        || std::ranges::any_of(unsupported,
                               [&](std::string_view name) { return selector.find(name) != std::string_view::npos; });
}

} // namespace lumagrid::contentRules
