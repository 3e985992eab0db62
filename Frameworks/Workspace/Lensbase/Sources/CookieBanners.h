#pragma once

#include <Browser/BrowserPage.h>
#include <Pixelkern/Netprefs.h>

namespace lumagrid {

/// Answers the cookie banners of one page as `Netprefs::Cookies` asks. The rules of the common consent platforms run in
/// every frame; where none of them knows the banner, simple scripts click or hide what looks like one.
class CookieBanners {
public:
    explicit CookieBanners(Netprefs::Cookies choice);

    /// Lets the rules run in every frame of a page opened with `settings`.
    void prepare(BrowserPage::Settings& settings) const;
    /// Once the page has loaded: gives the rules a bounded time, falls back on the scripts where they answered no
    /// banner, and waits for banners that fade out. Throws what a fallback script throws in the main frame.
    Task<> settle(std::shared_ptr<BrowserPage> page) const;

private:
    struct Frames;

    Netprefs::Cookies m_choice;
    std::shared_ptr<Frames> m_frames;
};

} // namespace lumagrid
