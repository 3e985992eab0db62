// A GTK 2 program, as a desktop with accessibility on starts it: icon buttons that a person knows by their tooltips,
// a menu, and a number field labelled beside it.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(Gtk2Names, ToolButtonsMenuAndField)
{
    useRealDesktop();
    expectNamed({{"xournal"},
                 "Xournal",
                 {{{572, 66}, "Set Zoom"},
                  {{}, {}, "Escape"},
                  {{332, 66}, "Previous Page"},
                  {{20, 104}, "Pen"},
                  {{509, 104}, "Thick"},
                  {{588, 104}, "Red"},
                  {{193, 32}, "Tools"},
                  {{215, 191}, "Ruler"},
                  {{74, 705}, "Page"}},
                 {"GTK_MODULES=gail:atk-bridge"}});
}
