// LibreOffice Calc, whose menus lie close under each other's openers, and a tool button known by its tooltip.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(CalcNames, MenuItemsUnderTheMenuBar)
{
    useRealDesktop();
    expectNamed({{"libreoffice", "--calc", "--norestore", "-env:UserInstallation=file://HOME/libreoffice"},
                 "LibreOffice Calc",
                 {{{}, {}, "Escape"},
                  {{377, 101}, "Italic"},
                  {{375, 31}, "Data"},
                  {{429, 81}, "Sort Ascending"},
                  {{375, 31}, "Data"},
                  {{400, 56}, "Sort..."}}});
}
