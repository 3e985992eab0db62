// A program of KDE Frameworks on Qt 5: buttons whose label is a sign and whose description is a word, and a menu.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(KdeNames, CalculatorButtonsAndMenu)
{
    useRealDesktop();
    expectNamed({{"kcalc"},
                 "KCalc",
                 {{{39, 158}, "7"},
                  {{125, 130}, "×"},
                  {{217, 158}, "AC"},
                  {{169, 228}, "="},
                  {{107, 28}, "Settings"},
                  {{146, 144}, "Show History"},
                  {{107, 28}, "Settings"},
                  {{148, 73}, "Science Mode"}}});
}
