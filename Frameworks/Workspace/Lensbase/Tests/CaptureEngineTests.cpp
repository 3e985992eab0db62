/*
 * Checks the capture engine against a fake desktop of two displays and three windows. The fixture
 * fills the desktop's lists; the tests then set the engine's public fields, such as source,
 * displayID and windowID, await an operation and compare the result with the desktop's geometry.
 * Changing the desktop's lists between two calls plays out windows that vanish, move or cannot be
 * listed.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Lensbase/CaptureEngine.h>
#include <Testing/Testing.h>

using namespace lumagrid;

namespace {

struct CaptureEngineTest : testing::Test {
    CaptureEngineTest()
    {
        desktop.displayList = {{1, "Left", {0, 0, 320, 200}}, {2, "Right", {320, 50, 200, 100}}};
        // Window 10 is 50 wide and is left out by the engine, while window 12, at 51 high, just
        // passes. Window 12 also straddles the displays: 30 of its 100 points of width lie on
        // display 1 and 70 on display 2.
        desktop.windowList = {{10, {10, 10, 50, 100}, "Too narrow", "Tool", 7},
                              {11, {20, 20, 100.7, 60.2}, "Notes", "Editor", 8},
                              {12, {290, 60, 100, 51}, "", "", 0}};
    }
    QString screenshotFailure()
    {
        return failureOf([this] { await(engine.screenshot()); });
    }

    // Declared before the engine, so that the fake desktop is installed when the engine is
    // constructed.
    FakeDesktop& desktop = FakeDesktop::install();
    CaptureEngine engine;
};

} // namespace

TEST_F(CaptureEngineTest, RefreshRepairsOnlyASelectionThatIsGone)
{
    // No display or window has the number 99. refresh(true) leaves such a selection alone;
    // refresh(false) moves it to the first display and the first listed window, 1 and 11.
    engine.displayID = engine.windowID = 99;
    await(engine.refresh(true));
    EXPECT_EQ(engine.windows, desktop.windowList.mid(1));
    EXPECT_FALSE(engine.selectedSourceAvailable());

    await(engine.refresh(false));
    EXPECT_EQ(std::pair(engine.displayID, engine.windowID), std::pair(1U, 11U));

    engine.displayID = 2;
    engine.windowID = 12;
    await(engine.refresh(false));
    EXPECT_EQ(std::pair(engine.displayID, engine.windowID), std::pair(2U, 12U));

    // The list is now both empty and failing. The two windows still held show that a failed
    // refresh keeps the old list; only the next one, which succeeds, lets the selection fall to 0.
    desktop.windowList.clear();
    desktop.listFailure = "Not now.";
    EXPECT_EQ(failureOf([&] { await(engine.refresh(false)); }), "Not now.");
    EXPECT_EQ(engine.windows.size(), 2);

    desktop.listFailure.clear();
    await(engine.refresh(false));
    EXPECT_EQ(engine.windowID, 0U);
}

TEST_F(CaptureEngineTest, LabelsEverySource)
{
    await(engine.refresh(false));
    engine.area = {0, 0, 800.9, 600.2};
    // Window 12 has neither title nor owner and becomes "App"; window 10 was left out of the list,
    // so only "Window" remains. Fractions of the area are cut, not rounded: 800.9 gives 800.
    for (const auto& [source, id, label] : {std::tuple{"Window", 11, "Editor — Notes"},
                                            {"Window", 12, "App"},
                                            {"Window", 10, "Window"},
                                            {"Area", 1, "Custom Area · 800 × 600"},
                                            {"Screen", 2, "Right"},
                                            {"Anything", 7, "Display 7"}}) {
        engine.source = source;
        engine.displayID = engine.windowID = id;
        EXPECT_EQ(engine.sourceLabel(), label);
    }
}

TEST_F(CaptureEngineTest, ThumbnailsSkipWhatFailsAndStopAtTwentyWindows)
{
    for (quint32 id = 20; id < 50; ++id)
        desktop.windowList.append({id, {0, 0, 60, 60}});
    await(engine.refresh(false));
    // Removed after the refresh, window 11 is still in the engine's list but can no longer be
    // pictured. It uses up one of the twenty places, which leaves 19 thumbnails.
    desktop.windowList.removeAt(1);
    await(engine.refreshThumbnails());

    EXPECT_EQ(engine.displayThumbnails[1].size(), QSize(240, 150));
    EXPECT_EQ(engine.windowThumbnails[12].size(), QSize(240, 122));
    EXPECT_EQ(engine.windowThumbnails.size(), 19);
}

TEST_F(CaptureEngineTest, ScreenshotsShowTheSourceClippedToItsDisplay)
{
    struct Case {
        const char* source;
        quint32 id;
        bool panels;
        QRectF bounds;
        QSize size;
    };
    // The area is measured from its display's corner: on display 2 it runs from x 220 to 370, so
    // 50 of its 150 points of width remain. Images have two pixels to a point, hence 100 × 200.
    engine.area = {-100, -100, 150, 400};
    for (const auto& [source, id, panels, bounds, size] : {Case{"Screen", 2, false, {320, 50, 200, 100}, {400, 200}},
                                                           {"Area", 2, false, {320, 50, 50, 100}, {100, 200}},
                                                           {"Window", 11, false, {20, 20, 100.7, 60.2}, {201, 120}},
                                                           {"Window", 12, false, {290, 60, 100, 51}, {200, 102}},
                                                           {"Window", 12, true, {320, 60, 70, 51}, {140, 102}}}) {
        engine.source = source;
        engine.displayID = engine.windowID = id;
        engine.includeOwnPanels = panels;
        EXPECT_EQ(await(engine.screenshot()).pixels().size(), size);
        EXPECT_EQ(engine.captureBounds, bounds);
    }
    EXPECT_EQ(engine.targetDisplayID(), 2U);

    desktop.windowList[2].frame.moveTo(900, 900);
    EXPECT_EQ(await(engine.screenshot()).size(), QSize(200, 102)) << "on no display, it is taken alone";
    EXPECT_EQ(await(engine.screenshotDisplay({320, 50})).bounds, desktop.displayList[1].bounds);
    EXPECT_EQ(await(engine.screenshotDisplay({-5, -5})).bounds, desktop.displayList[0].bounds);
}

TEST_F(CaptureEngineTest, ScreenshotsSayWhatIsMissing)
{
    engine.source = "Area";
    engine.area = {317, 0, 100, 100};
    EXPECT_EQ(screenshotFailure(), "The custom area must be inside the selected screen.");
    engine.displayID = engine.windowID = 99;
    EXPECT_EQ(screenshotFailure(), "Select an available screen.");
    engine.source = "Window";
    EXPECT_EQ(screenshotFailure(), "Select an available window.");
}

TEST_F(CaptureEngineTest, CropsToWholePixelsAndFindsTheWindowUnderAPoint)
{
    const auto [image, bounds] = await(engine.screenshotDisplay({330, 60}));
    // The crop starts 10 points in, at pixel 20, and ends at 20.6, which still makes one whole
    // pixel. The next crop starts left of the display and keeps 20 of its 40 points, so column 39
    // is its last.
    EXPECT_EQ(CaptureEngine::crop(image, bounds, {330, 70, 0.3, 10})->size(), QSize(1, 20));
    EXPECT_EQ(CaptureEngine::crop(image, bounds, {300, 70, 40, 10})->pixels().pixelColor(39, 0), Qt::white);
    EXPECT_FALSE(CaptureEngine::crop(image, bounds, {0, 0, 100, 100}));

    // Window 10 covers this point too and stands earlier in the list, but is too narrow to be
    // found. At (15, 15) it is the only one.
    EXPECT_EQ(CaptureEngine::windowFrame({30, 30})->owner, "Editor");
    EXPECT_FALSE(CaptureEngine::windowFrame({15, 15}));
}

TEST_F(CaptureEngineTest, FocusesOnlyAWindowAndOnlyWhenAllowed)
{
    await(engine.refresh(false));
    EXPECT_TRUE(engine.focusTarget() && engine.targetIsFrontmost());
    engine.source = "Window";
    engine.autofocus = false;
    EXPECT_FALSE(engine.focusTarget() || engine.targetIsFrontmost());
    EXPECT_TRUE(desktop.activatedWindows.isEmpty());

    engine.autofocus = true;
    EXPECT_TRUE(engine.focusTarget() && engine.targetIsFrontmost());
}

TEST_F(CaptureEngineTest, SendsKnownKeysWhenTrusted)
{
    for (const char* name : {"None", "Right", "Enter", "return", "Page Down"})
        engine.sendKey(name);
    engine.sendRecordedKey(1, KeyStroke::ctrl);
    EXPECT_EQ(desktop.pressedKeys, (QList<KeyStroke>{{124}, {36}, {121}, {1, KeyStroke::ctrl}}));

    desktop.accessibility = false;
    // "None" presses nothing, so it gives no failure even when the desktop takes no keys.
    EXPECT_EQ(failureOf([&] { engine.sendKey("None"); }), "");
    EXPECT_EQ(failureOf([&] { engine.sendKey("Right"); }), "The desktop takes no keys.");
}
