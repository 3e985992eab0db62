/*
 * These tests run the real program on a desktop and judge it by its accessible items, its files
 * and its exit. Most prepare the data folder in the callback given to the program, act through
 * names on the screen, and poll, because the window and the disk change some time after a click.
 * Where a test is about surviving, the program is killed or stopped before the result is read.
 */
#include <AppTestSupport/RunningProgram.h>
#include <Pixelkern/WorkspacePreferences.h>
#include <Storage/Json.h>
#include <Testing/FileFaults.h>

#include <QRegularExpression>

using namespace lumagrid;

TEST(Shell, SettingsAreSavedAtOnceAndOutliveARestart)
{
    RunningProgram program;
    const TemporaryFolder exports;
    program.click("Settings");
    program.choose("History limit", "100 sessions");
    program.click("Export");
    program.click("Choose Folder…");
    program.choosePath(exports.path());
    program.click("Export every screenshot as it is taken");
    const WorkspacePreferences wanted{.maxSessions = 100, .exportPath = exports.path(), .autoExport = true};
    // The whole file is compared with the encoded preferences, so a setting that was changed by
    // accident fails the test too.
    EXPECT_TRUE(
        eventually([&] { return readFile(program.dataFolder() + "/preferences.json") == json::encode(wanted); }));

    // A kill gives the program no chance to save on exit, so what the next start shows was written
    // when it was chosen.
    program.kill();
    program.start();
    program.choose("File", "Settings…");
    EXPECT_EQ(program.waitFor("History limit").description(), "100 sessions");
    program.click("Close Settings");
    program.waitFor("Compact Capture");
    program.press("ctrl+q");
    EXPECT_TRUE(eventually([&] { return !program.isRunning(); }));
}

TEST(Shell, ASecondStartRaisesTheFirstWindowAndLeaves)
{
    RunningProgram program;
    // The trailing "true" lets the shell succeed when no window is active. Output that is no
    // number becomes 0, which is no program's process ID, so the polling simply goes on.
    const auto activeProcess = [] {
        return outputOf("sh", {"-c", "xdotool getactivewindow getwindowpid; true"}).trimmed().toLongLong();
    };
    ASSERT_TRUE(eventually([&] { return activeProcess() == program.processID(); }));
    // Without this the first window would still be active, and the last check would hold even if
    // the second start did nothing.
    outputOf("xdotool", {"getactivewindow", "windowminimize", "--sync"});

    // env reads the NAME=VALUE entries first and then the command, so the second process gets the
    // same environment as the first.
    outputOf("env", program.environment().toStringList() << RunningProgram::executable());
    EXPECT_TRUE(eventually([&] { return activeProcess() == program.processID(); }));
}

TEST(Shell, AnUnreadableHistoryIsReportedAndTheWindowWorks)
{
    RunningProgram program([](const QString& folder) { writeFile(folder + "/sessions.json", "[{"); });
    program.waitFor("Could not load “sessions.json”: *");
    program.click("OK");
    program.waitUntilGone("Unable to complete action");
    program.click("Tools");
    program.waitFor("Open Capture Folder");
}

TEST(Shell, AFolderThatCannotBeWrittenIsReportedAtStartAndItsHistoryShown)
{
    const CaptureSession kept{.name = "Kept", .sourceLabel = "Kept screen"};
    // Declared before the program so that it is destroyed after it. The callback fills it only
    // once the history is written, as the folder takes no new file from then on.
    std::optional<ReadOnlyFolder> readOnly;
    RunningProgram program([&](const QString& folder) {
        writeFile(folder + "/sessions.json", json::encode(QList{kept}));
        readOnly.emplace(folder);
    });
    program.waitFor("Lumagrid can show the capture history, but cannot save changes to it: *");
    program.click("OK");
    program.click("Capture History");
    program.waitFor("Kept screen");
    // The program ends before the folder becomes writable again, so it cannot save anything in
    // between and the last check reads the history as it was laid down.
    program.stop();
    readOnly.reset();
    EXPECT_EQ(program.sessions(), QList{kept});
}

TEST(Shell, WithoutADisplayItSaysSo)
{
    QProcess process;
    // env -u removes the variable for the child alone; the test's own environment keeps its
    // display.
    process.start("env", {"-u", "DISPLAY", RunningProgram::executable()});
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError(),
              "Lumagrid needs a graphical desktop, but could not connect to a display.\n");
}

TEST(Shell, ScreenReadersReadTheSectionsAsTabsAndEachOfSeveralChoicesAsARadioButton)
{
    RunningProgram program;
    // Gives the role, a space and the state, so an unselected tab reads "page tab " with the space
    // at its end. Selected wins over checked, and a missing item gives an empty string, which
    // matches none of the expected texts.
    const auto state = [&](const QString& name) {
        const auto item = program.find(name);
        return item ? QString("%1 %2").arg(item->role,
                                           item->selected      ? "selected"
                                               : item->checked ? "checked"
                                                               : "")
                    : QString();
    };
    EXPECT_TRUE(eventually([&] { return state("Auto Capture") == "page tab selected"; }));
    EXPECT_EQ(state("Capture History"), "page tab ");
    EXPECT_EQ(std::ranges::count(program.items(), "page tab list", &AccessibleItem::role), 1);
    EXPECT_EQ(state("Screenshots"), "radio button checked");
    EXPECT_EQ(state("Duration"), "radio button ");

    // The choice is made just before leaving the section and read after coming back, so it has to
    // survive the change of tabs.
    program.click("Duration");
    program.click("Capture History");
    EXPECT_TRUE(eventually([&] { return state("Capture History") == "page tab selected"; }));
    EXPECT_EQ(state("Auto Capture"), "page tab ");
    program.click("Auto Capture");
    EXPECT_TRUE(eventually([&] { return state("Duration") == "radio button checked"; }));

    program.click("Action Capture");
    EXPECT_TRUE(eventually([&] { return state("Active Window") == "radio button checked"; }));
    program.click("Full Screen");
    EXPECT_TRUE(eventually([&] { return state("Full Screen") == "radio button checked"; }));
    EXPECT_EQ(state("Active Window"), "radio button ");
}
