/*
 * Checks the choice of a capture area, from bare geometry up to the open picker and the overlay.
 * The geometry and model tests work on rectangles alone. The later ones use a fake desktop with
 * two displays, start a pick as a running task, act on its widgets and read the task's result.
 * Areas count from the corner of their display, so the second display's offset of 1000 shows only
 * in window positions.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <Lensbase/AreaPicker.h>
#include <Lensbase/CaptureOverlay.h>
#include <Lensbase/CustomAreaPicker.h>
#include <Lensbase/CustomAreaPickerModel.h>
#include <Testing/Testing.h>
#include <Testing/Widgets.h>

#include <QTest>

using namespace lumagrid;
using CustomAreaGeometry::Handle;

static constexpr QRectF display(0, 0, 1920, 1080);

TEST(CustomAreaGeometry, PlacesAreasWithinTheDisplay)
{
    using namespace CustomAreaGeometry;
    const QRectF laptop(0, 0, 1512, 982);
    const auto presets = CustomAreaPreset::all();
    // In these cases an initial area is 16:9, 60% of the display's width and at most 1600 wide:
    // 1512 gives 907 by 510. An oversized area is first shrunk in proportion, 2000 by 500 to 1920
    // by 480, and then shifted inside. A preset keeps the centre of the area it replaces, or takes
    // the display's centre if there is none.
    const std::pair<QRectF, QRectF> cases[] = {
        {initialSelection(display), {384, 216, 1152, 648}},
        {initialSelection(laptop), {303, 236, 907, 510}},
        {initialSelection({0, 0, 3840, 2160}), {1120, 630, 1600, 900}},
        {clamp({1800, 900, 400, 300}, display), {1520, 780, 400, 300}},
        {clamp({-50, -20, 2000, 500}, display), {0, 0, 1920, 480}},
        {clamp({2000, 5, 0, 500}, display), {1920, 5, 0, 0}},
        {move({100, 100, 400, 300}, {-500, 20}, display), {0, 120, 400, 300}},
        {apply(presets[1], QRectF(303, 236, 907, 510), laptop), {481, 0, 552, 982}},
        {apply(presets[6], std::nullopt, display), {740, 62, 440, 956}},
        {drag({500, 400}, {100, -50}, display), {100, 0, 400, 400}},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected) << qPrintable(QDebug::toString(actual));
}

TEST(CustomAreaGeometry, ResizesFromTheOppositeSideAndKeepsALockedRatioOnTheDisplay)
{
    struct Case {
        Handle handle;
        QPointF to;
        std::optional<double> aspect;
        QRectF expected;
    };
    // The starting area has its right side at 260 and its bottom at 190. The least width is 10,
    // and a ratio of 0 means no lock. At a locked corner the larger demand wins: 400 by 100
    // becomes 400 by 225. A locked side grows evenly about the other axis's middle: around y 145
    // the height can reach 290, so the width stops at 580.
    const Case cases[] = {
        {Handle::left, {900, 0}, {}, {250, 100, 10, 90}},
        {Handle::top, {0, -40}, {}, {100, 0, 160, 190}},
        {Handle::bottomLeft, {50, 300}, 0, {50, 100, 210, 200}},
        {Handle::bottomRight, {500, 200}, 16.0 / 9, {100, 100, 400, 225}},
        {Handle::bottomRight, {110, 400}, 2, {100, 100, 600, 300}},
        {Handle::topLeft, {0, 150}, 1, {70, 0, 190, 190}},
        {Handle::right, {1500, 0}, 2, {100, 0, 580, 290}},
        {Handle::bottom, {0, 200}, 2, {80, 100, 200, 100}},
        {Handle::bottom, {0, 900}, 2, {0, 100, 360, 180}},
    };
    for (const auto& [handle, to, aspect, expected] : cases) {
        const QRectF actual = CustomAreaGeometry::resize({100, 100, 160, 90}, handle, to, aspect, display);
        EXPECT_EQ(actual, expected) << qPrintable(QDebug::toString(actual));
    }
}

TEST(CustomAreaPickerModel, TheLockFollowsPresetsAndOutlivesEscapeAndThePickEndsOnce)
{
    QList<std::optional<QRectF>> answers;
    CustomAreaPickerModel model(display, std::nullopt, [&](auto answer) { answers.append(answer); });
    model.setLockAspect(true);
    EXPECT_FALSE(model.aspect());
    model.applyPreset("16:9");
    EXPECT_EQ(model.presetTitle(), "16:9 (1600x900)");
    model.escape();
    EXPECT_EQ(model.aspect(), 1600.0 / 900);
    EXPECT_EQ(model.presetTitle(), "Custom size");

    // Nine is below the least width of 10, so this start gives no answer. The next one does, and
    // closing afterwards must not add a second.
    model.reshape(QRectF(0, 0, 9, 200));
    model.start();
    model.reshape(QRectF(0, 0, 10, 10));
    model.start();
    model.close();
    EXPECT_EQ(answers, QList<std::optional<QRectF>>{QRectF(0, 0, 10, 10)});
}

namespace {

struct Pickers : testing::Test {
    FakeDesktop& desktop = FakeDesktop::install();

    Pickers()
    {
        desktop.displayList = {{1, "Left", {0, 0, 1000, 500}}, {2, "Right", {1000, 0, 800, 600}}};
        desktop.pointer = {1200, 10};
    }

    static QWidget* view()
    {
        EXPECT_TRUE(eventually([] { return findControl("Capture area"); }));
        return findControl("Capture area");
    }
};

} // namespace

TEST_F(Pickers, ASavedAreaIsFittedToItsOwnDisplayAndNeverCarriedToAnother)
{
    // On display 1, 4000 by 300 shrinks to 1000 by 75. Display 7 does not exist, so the pick goes
    // to display 2, where the pointer is, and offers the initial area, 480 by 270, instead of the
    // saved one.
    const std::pair<quint32, CustomAreaSelection> cases[] = {{1, {1, {0, 100, 1000, 75}}},
                                                             {7, {2, {160, 165, 480, 270}}}};
    for (const auto& [asked, expected] : cases) {
        Running pick(CustomAreaPicker::pick(asked, QRectF(100, 100, 4000, 300)));
        QTest::keyClick(view(), Qt::Key_Enter);
        EXPECT_EQ(pick.result(), expected);
    }
}

TEST_F(Pickers, NobodyWaitsForEver)
{
    Running first(AreaPicker::choose(1));
    view();
    // A new pick of either kind ends the open one without an answer.
    Running second(CustomAreaPicker::pick(1, std::nullopt));
    EXPECT_FALSE(first.result());

    desktop.captureFailure = "No picture.";
    Running third(AreaPicker::choose(1));
    EXPECT_FALSE(second.result());
    view()->window()->close();
    EXPECT_FALSE(third.result());

    Running cancelled(AreaPicker::chooseAndConfirm(1, QRectF(0, 0, 50, 50), "Go"));
    view();
    cancelled.cancel();
    EXPECT_TRUE(eventually([&] { return cancelled.isDone(); }));
    EXPECT_FALSE(findControl("Capture area"));

    desktop.displayList.clear();
    EXPECT_FALSE(await(AreaPicker::choose(1)));
    EXPECT_FALSE(await(CustomAreaPicker::pick(1, std::nullopt)));
}

TEST_F(Pickers, TheOverlayShowsOnTheRunsDisplayAndItsOutlineStaysOutsideTheArea)
{
    CaptureOverlay overlay;
    int stops = 0;
    overlay.showOutline({100, 50, 400, 300}, 2);
    overlay.showCountdown(3, 2, [&] { ++stops; });
    const auto windows = QApplication::topLevelWidgets();
    const QWidget* outline = *std::ranges::find(windows, "Capture area outline", &QWidget::windowTitle);
    // The window reaches 3 beyond the area on each side: 1000 + 100 - 3 = 1097.
    EXPECT_EQ(outline->geometry(), QRect(1097, 47, 406, 306));
    EXPECT_FALSE(outline->mask().intersects(QRect(3, 3, 400, 300)));
    ASSERT_TRUE(findControl("3"));
    EXPECT_LE(
        (findControl("Capture starts in 3 s")->window()->geometry().center() - QPoint(1400, 300)).manhattanLength(), 2);
    press("Stop capture");
    EXPECT_EQ(stops, 1);

    overlay.showMessage("Click the window.", 2, [&] { overlay.hidePanel(); });
    EXPECT_FALSE(findControl("3"));
    press("Stop capture");
    EXPECT_FALSE(findControl("Click the window."));
    EXPECT_TRUE(outline->isVisible());

    QStringList heard;
    overlay.showMessage("Saving.", 2, [&, word = QString("first").repeated(20)] {
        // This replaces the callback that is still running, so its captured word must outlive the
        // replacement to be appended afterwards.
        overlay.showMessage("Saved.", 2, [&] { heard.append("second"); });
        heard.append(word);
    });
    press("Stop capture");
    press("Stop capture");
    EXPECT_EQ(heard, QStringList({QString("first").repeated(20), "second"}));
}
