/*
 * Drives the pickers and the overlay on a real desktop with a real pointer and keyboard, over
 * another program's window that records the clicks and keys it gets. Each picker test starts a
 * pick, waits until the picker is ready, sends input and compares the resulting area. The bodies
 * are shared functions, so that the same results are demanded with and without a compositor.
 */
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Lensbase/AreaPicker.h>
#include <Lensbase/CaptureOverlay.h>
#include <Lensbase/CustomAreaPicker.h>
#include <Testing/DesktopNeeds.h>
#include <Testing/Testing.h>
#include <Testing/Widgets.h>

#include <QScreen>

using namespace lumagrid;

namespace {

constexpr QRect pagePlace(100, 100, 400, 300);

void waitForPicker(QRect display = {0, 0, 1920, 1080})
{
    // Input goes to whatever is under the pointer or has the focus, so nothing may be sent before
    // the view is focused and covers the whole display.
    ASSERT_TRUE(eventually([&] {
        const QWidget* view = findControl("Capture area");
        return view && view->hasFocus() && QRect(view->mapToGlobal(QPoint()), view->size()) == display;
    }));
}

void dragPointer(QPoint from, QPoint to)
{
    movePointer(from);
    xdotool({"mousedown", "1"});
    movePointer((from + to) / 2);
    movePointer(to);
    xdotool({"mouseup", "1"});
}

bool comesToShow(const QString& name)
{
    return eventually([&] { return findControl(name); });
}

void click(const QString& name)
{
    ASSERT_TRUE(comesToShow(name));
    const QWidget* control = findControl(name);
    clickAt(control->mapToGlobal(control->rect().center()));
}

QColor screenAt(QPoint point)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
}

void worksTheCustomAreaPicker()
{
    useRealDesktop();
    OtherProgram program(OtherProgram::Kind::pages, pagePlace);
    const QPoint lit = program.place("content").topLeft().toPoint() + QPoint(200, 200);
    ASSERT_TRUE(eventually([&] { return screenAt(lit) == QColor(200, 200, 1); }));
    Running pick(CustomAreaPicker::pick(std::nullopt, std::nullopt));
    waitForPicker();
    EXPECT_TRUE(comesToShow("1152 × 648"));
    // The point lies near 300, 300, left of the initial area that starts at x 384, so it is dimmed
    // from 200 to 136. Once the new area covers it, its full colour must return.
    EXPECT_TRUE(eventually([&] { return std::abs(screenAt(lit).red() - 136) <= 1; }));

    dragPointer({20, 20}, {200, 200});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(comesToShow("– × –"));
    dragPointer({20, 20}, {29, 200});
    // This starts inside the area that Escape cleared, so it would move that area if it were still
    // there. The 9 wide drag before it leaves nothing to grab either. The next drag starts inside
    // the new area and moves it by 50, 50.
    dragPointer({150, 150}, {550, 350});
    dragPointer({300, 200}, {350, 250});
    EXPECT_TRUE(comesToShow("x 200, y 200"));
    EXPECT_TRUE(eventually([&] { return screenAt(lit) == QColor(200, 200, 1); }));

    click("Lock aspect");
    // The corner is at 600, 400, so it can be grabbed from slightly outside. It then goes to the
    // pointer itself: the width becomes 801 - 200 = 601, and the locked ratio of 2 makes the
    // height 300.5, rounded to 301.
    dragPointer({605, 404}, {801, 420});
    click("Start Auto Capture");
    EXPECT_EQ(pick.result()->rect, QRectF(200, 200, 601, 301));
    EXPECT_EQ(program.clicks(), QStringList());

    Running preset(CustomAreaPicker::pick(std::nullopt, std::nullopt));
    waitForPicker();
    click("Preset");
    ASSERT_TRUE(eventually([] { return QApplication::activePopupWidget(); }));
    xdotool({"key", "Up", "Return"});
    EXPECT_TRUE(comesToShow("Pixel 9"));
    xdotool({"key", "Return"});
    EXPECT_EQ(preset.result()->rect, QRectF(780, 136, 360, 808));
}

void worksTheDragPicker()
{
    const quint32 display = useRealDesktop().mainDisplayID();
    Running plain(AreaPicker::choose(display));
    waitForPicker();
    // Only 3 wide, this drag is ignored and the pick stays open for the next one, which runs up
    // and to the left.
    dragPointer({50, 50}, {53, 100});
    dragPointer({500, 400}, {100, 150});
    EXPECT_EQ(plain.result(), QRectF(100, 150, 400, 250));

    Running cancelled(AreaPicker::choose(display));
    waitForPicker();
    xdotool({"key", "Escape"});
    EXPECT_FALSE(cancelled.result());

    Running confirmed(AreaPicker::chooseAndConfirm(display, QRectF(100, 100, 200, 200), "Begin"));
    waitForPicker();
    dragPointer({105, 295}, {50, 400});
    dragPointer({200, 200}, {1910, 1070});
    // The area was resized to 250 by 300 and then pushed into the bottom right corner, so the
    // button has to settle inside the display before it is clicked.
    EXPECT_TRUE(eventually([] { return findControl("Begin") && findControl("Begin")->y() == 1080 - 12 - 34; }));
    click("Begin");
    EXPECT_EQ(confirmed.result(), QRectF(1670, 780, 250, 300));
}

LUMAGRID_DESKTOP_FIXTURE(PickersWithCompositor, testing::Test, {.compositor = true});

} // namespace

TEST(PickersOnScreen, TheCustomAreaPickerFollowsPointerAndKeys)
{
    worksTheCustomAreaPicker();
}

TEST_F(PickersWithCompositor, TheCustomAreaPickerFollowsPointerAndKeys)
{
    worksTheCustomAreaPicker();
}

TEST(PickersOnScreen, TheDragPickerFollowsPointerAndKeys)
{
    worksTheDragPicker();
}

TEST_F(PickersWithCompositor, TheDragPickerFollowsPointerAndKeys)
{
    worksTheDragPicker();
}

TEST(PickersOnScreen, AnAreaOnASecondDisplayCountsFromItsCorner)
{
    const Desktop& desktop = useRealDesktop();
    const QRect second(1000, 200, 900, 700);
    setDisplays({{0, 0, 1000, 800}, second});
    Running pick(AreaPicker::choose(desktop.displayAt(second.center())->id));
    waitForPicker(second);
    dragPointer({1100, 250}, {1400, 450});
    EXPECT_EQ(pick.result(), QRectF(100, 50, 300, 200));
}

TEST(PickersOnScreen, TheOverlayTakesNeitherClicksOnItsOutlineNorTheKeyboard)
{
    const quint32 display = useRealDesktop().mainDisplayID();
    OtherProgram program(OtherProgram::Kind::pages, pagePlace);
    program.focus();
    CaptureOverlay overlay;
    int stops = 0;
    overlay.showOutline({203, 203, 100, 100}, display);
    overlay.showCountdown(3, display, [&] { ++stops; });
    const QPoint dash(201, 201);
    // The page has a blue of 1 here, so a higher value shows that the outline is painted. The
    // click below must still reach the program through it.
    ASSERT_TRUE(eventually([&] { return screenAt(dash).blue() > 1; }));

    click("Stop capture");
    xdotool({"key", "Left"});
    clickAt(dash);
    EXPECT_TRUE(eventually(
        [&] { return stops == 1 && program.keys() == QStringList("Left") && program.clicks().size() == 1; }));
}
