// GTK 4 and libadwaita programs that the names were not tuned on: an icon grid, a popover menu
// opened from the keyboard and a list of places.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(Gtk4Names, FontGrid)
{
    useRealDesktop();
    expectNamed({{"gnome-font-viewer"}, "gnome-font-viewer", {{{145, 156}, "C059"}}});
}

TEST(Gtk4Names, PopoverAndPlaces)
{
    useRealDesktop();
    expectNamed({{"baobab"},
                 "Devices",
                 {{{170, 92}, "This Computer"},
                  {{818, 28}, {}},
                  {{767, 157}, "Preferences"},
                  {{}, {}, "Escape"},
                  {{818, 28}, {}},
                  {{784, 112}, "Clear Recent List"},
                  {{268, 140}, "Home Folder"}}});
}
