// LibreOffice Calc: a tool button and a menu of its menu bar. The items of its open menus are not named yet.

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
                 {{{}, {}, "Escape"}, {{377, 101}, "Italic"}, {{375, 31}, "Data"}}});
}
