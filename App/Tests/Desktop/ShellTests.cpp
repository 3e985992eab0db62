#include <AppTestSupport/RunningProgram.h>
#include <Pixelkern/WorkspacePreferences.h>
#include <Storage/Json.h>

using namespace lumagrid;

TEST(Shell, SettingsAreSavedAtOnceAndOutliveARestart)
{
    RunningProgram program;
    const TemporaryFolder exports;
    program.click("Settings");
    program.choose("History limit", "100 sessions");
    program.click("Export");
    program.click("Choose…");
    program.choosePath(exports.path());
    program.click("Export every screenshot as it is taken");
    const WorkspacePreferences wanted{.maxSessions = 100, .exportPath = exports.path(), .autoExport = true};
    EXPECT_TRUE(eventually([&] { return readFile(program.dataFolder() + "/preferences.json") == json::encode(wanted); }));

    program.kill();
    program.start();
    program.choose("File", "Settings…");
    EXPECT_EQ(program.waitFor("History limit").description(), "100 sessions");
    program.click("Close Settings");
    program.waitFor("Compact Capture");
    program.press("ctrl+q");
    EXPECT_TRUE(eventually([&] { return !program.isRunning(); }));
}
