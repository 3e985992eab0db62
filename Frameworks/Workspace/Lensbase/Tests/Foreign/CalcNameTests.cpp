// LibreOffice Calc: a tool button, and the items of the menus that a press on its menu bar opens, which it answers one
// question a turn of its loop.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(CalcNames, ToolButtonAndMenu)
{
    useRealDesktop();
    expectNamed({{"libreoffice", "--calc", "--norestore", "-env:UserInstallation=file://HOME/libreoffice"},
                 "LibreOffice Calc",
                 {{{}, {}, "Escape"},
                  {{377, 101}, "Italic"},
                  {{375, 31}, "Data"},
                  {{400, 56}, "Sort..."},
                  {{}, {}, "Escape"},
                  {{212, 31}, "Format"},
                  {{232, 183}, "Cells..."},
                  {{}, {}, "Escape"}}});
}
