// The programs that control names were first tried on.

#include "ForeignPrograms.h"

#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using namespace lumagrid::foreign;

// Both programs run in turn, each in a temporary home of its own. A wrong name in the first is
// recorded without stopping the second.
TEST(ProgramNames, GnomeProgramsOnGtk4)
{
    useRealDesktop();
    // Points are pixels from the frame's top left, so they hold only for the window size and font
    // they were read at. Key presses add no name, so five names are compared here.
    expectNamed({{"gnome-calculator"},
                 "Calculator",
                 {{{48, 325}, "7"},
                  {{316, 445}, "="},
                  {{316, 277}, "π"},
                  {{48, 277}, "Clear Display"},
                  {{149, 28}, "Basic"},
                  {{}, {}, "Escape"}}});
    // Escape closes what "Open" showed, so that the next click reaches "New tab" beneath it.
    expectNamed(
        {{"gnome-text-editor", "--standalone"},
         "Text Editor",
         {{{49, 28}, "Open"}, {{}, {}, "Escape"}, {{110, 28}, "New tab"}, {{557, 28}, "Menu"}, {{}, {}, "Escape"}}});
}

TEST(ProgramNames, Gtk3Popover)
{
    useRealDesktop();
    // "Find…" and "View" are both items of the menu, so each needs its own click on "Menu" just
    // before it.
    expectNamed({{"gedit", "--standalone"},
                 "gedit",
                 {{{750, 26}, "Menu"},
                  {{667, 222}, "Find…"},
                  {{}, {}, "Escape"},
                  {{750, 26}, "Menu"},
                  {{663, 332}, "View"},
                  {{}, {}, "Escape"}}});
}

TEST(ProgramNames, Qt5Menu)
{
    useRealDesktop();
    // "File" is pressed again because choosing "New" closes the menu that "Side-Pane" is also in.
    expectNamed(
        {{"featherpad"},
         "Untitled",
         {{{21, 30}, "File"}, {{175, 51}, "New"}, {{21, 30}, "File"}, {{175, 143}, "Side-Pane"}, {{127, 59}, "Undo"}}});
}

TEST(ProgramNames, FirefoxChromeMenuAndPage)
{
    useRealDesktop();
    // The profile folder already holds `user.js` when Firefox starts, which keeps first-run pages
    // away. "Zoom In" is in the application menu, so it must follow the click that opens it.
    expectNamed({{"firefox-esr", "--no-remote", "--profile", "HOME/firefox", "file://HOME/page.html"},
                 "Form",
                 {
                     {{48, 197}, "Subscribe"},
                     {{153, 196}, "Read the terms"},
                     {{95, 82}, "Reload"},
                     {{1260, 84}, "Open application menu"},
                     {{1215, 578}, "Zoom In"},
                 }});
}

TEST(ProgramNames, ChromiumStartedPlainly)
{
    useRealDesktop();
    // No switch forces accessibility on for the page, yet its button must still be named.
    expectNamed({{"chromium", "--no-sandbox", "--user-data-dir=HOME/chromium", "--no-first-run",
                  "--no-default-browser-check", "file://HOME/page.html"},
                 "Form",
                 {{{49, 234}, "Subscribe"},
                  {{95, 63}, "Reload"},
                  {{914, 63}, "Customize and control Chromium"},
                  {{}, {}, "Escape"}}});
}

TEST(ProgramNames, LibreOfficeWriterMenuAndDialog)
{
    useRealDesktop();
    // The first two clicks deal with the tip dialog that a new user installation shows. A second
    // try gets a new home, so the dialog is there again. The paragraph dialog's points are
    // measured from the main window too, as the frame is read once, before the clicks.
    expectNamed({{"libreoffice", "--writer", "--norestore", "-env:UserInstallation=file://HOME/libreoffice"},
                 "LibreOffice Writer",
                 {{{1095, 650}, "Next Tip"},
                  {{1196, 650}, "OK"},
                  {{605, 101}, "Bold"},
                  {{212, 31}, "Format"},
                  {{248, 208}, "Paragraph..."},
                  {{986, 328}, "Alignment"},
                  {{1232, 861}, "Cancel"}}});
}
