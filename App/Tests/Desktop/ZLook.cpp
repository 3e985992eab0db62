/*
 * Plays a script, read from the file that SCRIPT names, against the program with two other windows
 * beside it, and saves screenshots; it has no expectations of its own.
 */
#include <AppTestSupport/RunningProgram.h>
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <QFile>
using namespace lumagrid;
TEST(Look, Script)
{
    useRealDesktop();
    OtherProgram a(OtherProgram::Kind::pages, {30, 60, 400, 300}, "A novel with quite a long title");
    OtherProgram b(OtherProgram::Kind::controls, {30, 420, 300, 300}, "Form");
    RunningProgram p;
    for (QString line : QString(readFile(qEnvironmentVariable("SCRIPT"))).split('\n')) {
        // "c|OK|button" clicks the button OK. The role may be left out, as value(2) then gives an
        // empty string, but a step's other fields must be there. A blank line matches no step.
        auto w = line.split('|');
        if (w[0] == "c")
            p.click(w[1], w.value(2));
        if (w[0] == "r")
            p.reach(w[1], w.value(2));
        if (w[0] == "w")
            p.waitFor(w[1]);
        if (w[0] == "f")
            p.fill(w[1], w[2]);
        if (w[0] == "k")
            p.press(w[1]);
        if (w[0] == "x")
            outputOf("bash", {"-c", w[1]});
        // The condition never holds, so this waits the full time before the picture is taken.
        if (w[0] == "s") {
            (void)eventually([] { return false; }, 1.0);
            p.screenshot("/tmp/capture/" + w[1] + ".png");
        }
    }
}
