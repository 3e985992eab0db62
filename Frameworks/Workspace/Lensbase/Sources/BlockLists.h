#pragma once

#include <Flow/Task.h>

#include <QString>

#include <memory>

namespace lumagrid {

class ContentFilter;

/// The lists by which web pages are kept free of ads and trackers: EasyList and EasyPrivacy as Debian's package
/// webext-ublock-origin-chromium keeps them up to date, read once in a run of the program and shared by every page.
/// Where a list is missing, a few hosts of the largest ad and tracking networks stand in for it.
class BlockLists {
public:
    /// Where that package puts the lists.
    static constexpr auto debianFolder = "/usr/share/chromium/extensions/ublock-origin/assets/thirdparties/easylist";
    static constexpr auto debianPackage = "webext-ublock-origin-chromium";

    /// Reads `easylist.txt` and `easyprivacy.txt` in `folder`.
    explicit BlockLists(const QString& folder);
    static BlockLists liveValue() { return BlockLists(debianFolder); }

    /// What pages with these switches are filtered by: none when both are off. The first call reads the lists.
    Task<std::shared_ptr<const ContentFilter>> filter(bool ads, bool trackers) const;
    /// Which lists are in use, in a sentence; the first call reads them.
    Task<QString> description() const;

    /// What every copy shares.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace lumagrid
