#pragma once

#include <Browser/BrowserPage.h>
#include <Pixelkern/Netprefs.h>

namespace lumagrid {

/// Answers the cookie banners of one page as `Netprefs::Cookies` asks. The rules of the common consent platforms run in
/// every frame, in a world that the page's scripts cannot reach; then a look at what is still on screen answers or
/// hides what is left of a banner, whether the rules knew it or not.
class CookieBanners {
public:
    explicit CookieBanners(Netprefs::Cookies choice);

    /// Lets the rules run in every frame of a page opened with `settings`.
    void prepare(BrowserPage::Settings& settings) const;
    /// Once the page has loaded: gives the rules a bounded time, waits for the banners that they answered to fade out,
    /// and then deals with what is left in each frame. Throws what that throws in the main frame.
    Task<> settle(std::shared_ptr<BrowserPage> page) const;

    /// Texts one of which every address that the address pattern of a rule matches contains, or none where the
    /// pattern shows none plainly: of each alternative, the longest run of plain characters outside groups and
    /// classes, none of them optional or repeated, if it is long enough to tell sites apart.
    static QStringList literalsOf(const QString& pattern);

private:
    struct Frames;

    Netprefs::Cookies m_choice;
    std::shared_ptr<Frames> m_frames;
};

} // namespace lumagrid
