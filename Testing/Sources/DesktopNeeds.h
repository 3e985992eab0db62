#pragma once

#include <string_view>

namespace lumagrid {

/// What the tests of one fixture need of the private desktop that each of them runs on.
struct DesktopNeeds {
    /// How the Wayland desktop answers the system's screen-sharing dialogs as a person would.
    enum class Answer { share, cancel };

    /// Translucent windows, through a compositor.
    bool compositor = false;
    /// Qt's scale factor 2.
    bool atScale2 = false;
    Answer answer = Answer::share;
    /// With `share`, the window to pick in the dialog, by the beginning of its title; null for the first entry.
    const char* pick = nullptr;
};

/// Notes what the tests of `fixture` need; true.
bool registerDesktopNeeds(const char* fixture, DesktopNeeds needs);
/// What the tests of the suite `fixture` need; the defaults where its fixture was not declared so.
DesktopNeeds desktopNeedsOf(std::string_view fixture);

} // namespace lumagrid

/// Declares the fixture `Fixture`, derived from `Base`, whose tests run on a desktop with the needs that follow, as in
/// `LUMAGRID_DESKTOP_FIXTURE(ClicksAtScale2, testing::Test, {.atScale2 = true})`.
#define LUMAGRID_DESKTOP_FIXTURE(Fixture, Base, ...)                                                                   \
    struct Fixture : Base {};                                                                                          \
    [[maybe_unused]] const bool Fixture##Needs = ::lumagrid::registerDesktopNeeds(#Fixture, __VA_ARGS__)
