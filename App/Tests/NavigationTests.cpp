/*
 * Most of these tests send actions to a store without a window and read the state that results;
 * the others check column widths, window sizes and menus computed from such a state. Several send
 * the same action twice, because a value remembered for the way back must not be overwritten by
 * the repeat. The tables hold limits next to ordinary values, so a changed proportion or limit
 * shows up in particular rows.
 */
#include <Shell/ColumnWidths.h>
#include <Shell/LumagridCommands.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Testing/TestStore.h>

using namespace lumagrid;
using App = AppFeature;
using enum WorkspaceSection;

TEST(Navigation, ClosingTheSettingsLeadsBackToWhereOneCameFrom)
{
    const TestStore<App> store(App::State({}));
    // Settings are opened twice. If the second time were remembered as the place one came from,
    // closing would lead back to the settings instead of the history.
    for (const WorkspaceSection section : {history, settings, settings})
        store.send(App::Navigate{section});
    store.send(App::Settings{SettingsFeature::Close{}});
    EXPECT_EQ(store->section, history);
}

TEST(Navigation, AFinishedGuideOpensOnceWhenItsRunHasEnded)
{
    const CaptureSession guide{.isDocument = true, .frames = {{}, {}}};
    const TestStore<App> store(App::State({}));
    // Each update is numbered one above the version the store holds, so the updates arrive as a
    // rising sequence.
    const auto publish = [&](bool running, std::optional<QUuid> finished) {
        store.send(
            RuntimeUpdate(store->workspace().runtimeVersion + 1,
                          {.sessions = {guide}, .run = {.running = running, .finishedActionDocument = finished}}));
    };
    // The guide is already named as finished here, but the run still goes on, so the editor must
    // stay closed.
    publish(true, guide.id);
    EXPECT_FALSE(store->editingDocument);
    publish(false, guide.id);
    EXPECT_TRUE(store->section == documents && store->editingDocument);
    EXPECT_EQ(store->selectedFrame(), guide.frames[0].id);

    // Leaving the editor and hearing of the same finished guide again must not reopen it.
    store.send(App::Navigate{documents});
    publish(false, guide.id);
    EXPECT_FALSE(store->editingDocument);

    // A later run into the same guide.
    publish(true, std::nullopt);
    // The update before this one named no finished guide, which makes the same ID count as news
    // again.
    publish(false, guide.id);
    EXPECT_TRUE(store->editingDocument);
}

TEST(Navigation, TheCompactSetupCountsScreenshotsAndTheFullOneGetsItsStopConditionBack)
{
    for (const char* mode : {StopMode::endTime, StopMode::duration, StopMode::screenshots}) {
        const TestStore<App> store(App::State({.tickshutter = {.stopMode = mode}}));
        store.send(App::CompactMode{true});
        EXPECT_EQ(store->tickshutter().stopMode, StopMode::screenshots);
        // By now the stop mode is the compact one, so a repeated switch must not store it as the
        // mode to return to.
        store.send(App::CompactMode{true});
        store.send(App::CompactMode{false});
        EXPECT_EQ(store->tickshutter().stopMode, mode);
        EXPECT_FALSE(store->compactCaptureMode());
    }
}

TEST(Navigation, AnExportThatItsFolderRefusedOffersAnotherFolder)
{
    CommandLog log;
    const TestStore<App> store(App::State({}));
    // The refusal is written straight into the state, so no export has to fail for this test.
    store.edit([](App::State& state) {
        state.editor.export_.refusedFolder = "/locked";
        state.setError("The export could not be saved in “/locked”.");
    });
    EXPECT_TRUE(store->exportFolderRefused());
    store.send(App::ChooseAnotherExportFolder{});
    store.finish();
    EXPECT_FALSE(store->exportFolderRefused() || store->error() || store->editor.export_.refusedFolder);
    // The order matters to the comparison: the error is cleared first, then the folder is asked
    // for.
    EXPECT_EQ(log.take(), (Commands{WorkspaceCommand::ClearError{}, WorkspaceCommand::ChooseExportFolder{}}));
}

TEST(ColumnWidths, FollowTheWindowWithinTheirLimits)
{
    struct Case {
        double window, draggedSidebar, draggedCapture, sidebar, main;
        bool sidebarVisible = true, resultsVisible = true;
    };
    // A dragged size of 0 stands for a column nobody has dragged. At 1440 the sidebar is then 17.7
    // percent, 254.88, and the main column 48.6 percent of the remaining 1185.12, which is
    // 575.96832. At 920 these shares would be too small, so the minimums 180 and 460 apply. At
    // 2000 the sidebar stops at 300, and a drag to 5000 leaves 320 of the remaining 1700 for the
    // results. Without results the main column takes all that is left.
    for (const Case& one : {Case{920, 0, 0, 180, 460},
                            {1440, 0, 0, 254.88, 575.96832},
                            {2000, 0, 5000, 300, 1380},
                            {1440, 400, 300, 300, 460},
                            {1440, 0, 0, 0, 699.84, false},
                            {1440, 0, 0, 254.88, 1185.12, true, false}}) {
        App::State state({});
        state.sidebarVisible = one.sidebarVisible;
        state.resultsVisible = one.resultsVisible;
        state.sidebarSize = one.draggedSidebar;
        state.captureSize = one.draggedCapture;
        const ColumnWidths widths(state, one.window);
        EXPECT_DOUBLE_EQ(widths.sidebar, one.sidebar);
        EXPECT_DOUBLE_EQ(widths.main, one.main);
        // Tools have no results column, so the main column fills the window beside the sidebar
        // whatever was dragged.
        state.section = tools;
        EXPECT_DOUBLE_EQ(ColumnWidths(state, one.window).main, one.window - one.sidebar);
    }
}

TEST(ColumnWidths, TheWindowOpensToItsScreenAndNeedsRoomOnlyForWhatItShows)
{
    struct Case {
        QSize available, opening;
    };
    // The expected sizes follow 80 percent of the width and 85 percent of the height, rounded
    // down: 1366 by 740 gives 1092 by 629. They stay between 920 by 618 and 1440 by 900, but never
    // exceed the screen, so a height of 510 stays 510 although it is below the minimum.
    for (const auto& [available, opening] : {Case{{1920, 1050}, {1440, 892}},
                                             {{1366, 740}, {1092, 629}},
                                             {{3840, 2100}, {1440, 900}},
                                             {{1024, 700}, {920, 618}},
                                             {{960, 510}, {920, 510}}})
        EXPECT_EQ(ColumnWidths::opening(available), opening) << available.width();

    struct Shown {
        WorkspaceSection section;
        bool sidebar, results;
        int width;
    };
    // A visible sidebar adds 180 and visible results 280 to the 460 of the main column: 740
    // without the sidebar, 640 without the results, 460 without both. History needs 740 even with
    // the results switched off, and the settings need 920 with everything hidden.
    for (const auto& [section, sidebar, results, width] : {Shown{auto_, true, true, 920},
                                                           {auto_, false, true, 740},
                                                           {website, true, false, 640},
                                                           {action, false, false, 460},
                                                           {history, false, false, 740},
                                                           {settings, false, false, 920}}) {
        App::State state({});
        state.section = section;
        state.sidebarVisible = sidebar;
        state.resultsVisible = results;
        EXPECT_EQ(ColumnWidths::minimumWindow(state), QSize(width, 618)) << int(section) << sidebar << results;
    }
    App::State editing({});
    editing.section = documents;
    editing.sidebarVisible = false;
    EXPECT_EQ(ColumnWidths::minimumWindow(editing).width(), 740);
    // Opening a document raises the need from 740 to 920 although the sidebar stays hidden.
    editing.editingDocument = true;
    EXPECT_EQ(ColumnWidths::minimumWindow(editing).width(), 920);
}

TEST(Menus, CaptureNowCarriesTheShortcutIfItIsOneCharacter)
{
    EXPECT_EQ(captureNowShortcut({}).toString(), "Ctrl+Shift+2");
    // Control is written as Meta and option as Alt, and the letter appears in upper case.
    EXPECT_EQ(captureNowShortcut({0, ModifierFlag::control | ModifierFlag::option, "a"}).toString(), "Meta+Alt+A");
    // A key name of two characters gives an empty sequence, not the default one.
    EXPECT_TRUE(captureNowShortcut({0, ModifierFlag::command, "F5"}).isEmpty());
}

TEST(Menus, OfferWhatTheRunAllows)
{
    struct Case {
        bool running, isActionRun, paused;
        bool start, captureNow, finish;
        bool sourceRecovery = false;
    };
    // Start depends only on nothing running and Finish only on something running. Capture Now
    // needs an action run that is neither paused nor recovering its source, which only the fourth
    // row offers.
    for (const Case& one : {Case{false, false, false, true, false, false},
                            {true, false, false, false, false, true},
                            {true, false, true, false, false, true},
                            {true, true, false, false, true, true},
                            {true, true, true, false, false, true},
                            {true, true, false, false, false, true, true}}) {
        const TestStore<App> store(App::State({.run = {.running = one.running,
                                                       .paused = one.paused,
                                                       .sourceRecovery = one.sourceRecovery,
                                                       .isActionRun = one.isActionRun}}));
        const LumagridCommands menus(store, [] {});
        // A title that is not found reads as disabled. Each title is expected to be enabled in at
        // least one row, so a renamed entry still fails.
        const auto enabled = [&](const QString& title) {
            const auto items = menus.findChildren<QAction*>();
            const auto found = std::ranges::find(items, title, &QAction::text);
            return found != items.end() && (*found)->isEnabled();
        };
        EXPECT_EQ(enabled("New Session"), !one.running);
        EXPECT_EQ(enabled("Start Auto Capture"), one.start);
        EXPECT_EQ(enabled("Capture Now"), one.captureNow);
        EXPECT_EQ(enabled("Finish Capture"), one.finish);
    }
}
