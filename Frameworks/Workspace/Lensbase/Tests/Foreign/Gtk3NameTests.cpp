// GTK 3 programs that the names were not tuned on: a menu bar, a dialog whose fields are labelled beside them, and a
// form whose labels have no relation to their fields at all.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

TEST(Gtk3Names, MenuAndDialogFields)
{
    useRealDesktop();
    expectNamed({{"mousepad"},
                 "Mousepad",
                 {{{163, 31}, "View"},
                  {{}, {}, "Escape"},
                  {{110, 31}, "Search"},
                  {{169, 131}, "Find and Replace..."},
                  {{360, 165}, "Search for"},
                  {{360, 203}, "Replace with"},
                  {{172, 273}, "Match case"},
                  {{491, 397}, "Close"}}});
}

TEST(Gtk3Names, FormLabelledBeside)
{
    useRealDesktop();
    expectNamed(
        {{"zenity", "--forms", "--title=Account", "--text=New account", "--add-entry=Full name",
          "--add-password=Password", "--add-calendar=Start date", "--add-combo=Team", "--combo-values=Red|Blue"},
         "Account",
         {{{195, 73}, "Full name"}, {{195, 113}, "Password"}, {{261, 358}, "OK"}}});
}
