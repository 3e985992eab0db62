// A Qt 6 program: tabs, radio buttons, and the widgets of a preview drawn inside the window.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(Qt6Names, TabsAndButtons)
{
    useRealDesktop();
    expectNamed({{"qt6ct"},
                 "Qt6 Configuration Tool",
                 {{{130, 85}, "Fonts"},
                  {{54, 85}, "Appearance"},
                  {{146, 173}, "Custom"},
                  {{125, 404}, "PushButton"},
                  {{135, 343}, "Tab 2"},
                  {{688, 548}, "Apply"},
                  {{678, 44}, "Hide"}}});
}
