// GTK 4 and libadwaita programs that the names were not tuned on: an icon grid, header bar buttons, a popover menu
// opened from the keyboard and a list of places.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(Gtk4Names, FontGridAndHeaderBar)
{
    useRealDesktop();
    expectNamed({{"gnome-font-viewer"},
                 "gnome-font-viewer",
                 {{{145, 156}, "C059"}, {{556, 28}, "Info"}, {{634, 28}, "Install"}}});
}

TEST(Gtk4Names, PopoverAndPlaces)
{
    useRealDesktop();
    expectNamed({{"baobab"},
                 "Devices",
                 {{{}, {}, "F10"},
                  {{767, 157}, "Preferences"},
                  {{}, {}, "Escape"},
                  {{}, {}, "F10"},
                  {{784, 112}, "Clear Recent List"},
                  {{268, 140}, "Home Folder"}}});
}
