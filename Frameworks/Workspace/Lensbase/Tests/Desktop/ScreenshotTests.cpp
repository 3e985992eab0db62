/*
 * Compares screenshots pixel by pixel with a known page pattern shown by another program, for the
 * screen, area and window sources. The engine is told what to capture through its fields, and each
 * screenshot brings its bounds up to date, which the tests then use to find the page in the image.
 * Further tests cover our own windows, a second display, and the list and focus of windows. Most
 * checks are repeated until they hold, as windows move and paint in their own time.
 */
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/PagePattern.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Lensbase/CaptureEngine.h>
#include <Testing/DesktopNeeds.h>
#include <Testing/Testing.h>

#include <QScreen>

using namespace lumagrid;

namespace {

constexpr auto pages = OtherProgram::Kind::pages;

/// The part of a new screenshot that shows `rect`.
QImage shotOf(CaptureEngine& engine, const QRectF& rect)
{
    // The bounds are read only after the screenshot is there, since taking it can change them, as
    // when the window has moved. The image has two pixels for each unit of the bounds. A failed
    // crop gives a null image, which matches no page.
    const Image image = await(engine.screenshot());
    EXPECT_EQ(image.size(), (engine.captureBounds.size() * 2).toSize());
    const auto part = CaptureEngine::crop(image, engine.captureBounds, rect);
    return part ? part->pixels() : QImage();
}

QImage doubledPage(int page, const QRectF& content)
{
    const QSize size = content.size().toSize();
    // Scaling without smoothing is Qt's default, so each pixel becomes an exact block of two by
    // two and images can be compared for equality.
    return pagePattern(page, size).scaled(size * 2);
}

/// Waits, as the window manager and the compositor take their time.
bool comesToShow(CaptureEngine& engine, const QRectF& content, int page = 1)
{
    return eventually([&] { return shotOf(engine, content) == doubledPage(page, content); });
}

/// A window of ours in one colour, which counts how often it is disturbed.
class OurWindow : public QWidget {
public:
    OurWindow(QRect geometry, QColor color, Qt::WindowFlags flags) : QWidget(nullptr, flags), m_color(color)
    {
        setGeometry(geometry);
        show();
        // Waiting for the first paint keeps it out of the counts that a test takes later.
        EXPECT_TRUE(eventually([this] { return paints > 0; }));
    }

    int paints = 0;

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), m_color);
        ++paints;
    }

    QColor m_color;
};

QColor onScreenAt(QPoint point)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
}

void capturesKnownPixels()
{
    useRealDesktop();
    // The width is odd, so an image that was rounded to even units on the way would fail the exact
    // comparison.
    OtherProgram program(pages, {100, 100, 401, 300}, "Atlas");
    const QRectF content(100, 100, 401, 300);
    CaptureEngine engine;
    EXPECT_TRUE(comesToShow(engine, content));
    EXPECT_EQ(engine.captureBounds, QGuiApplication::primaryScreen()->geometry());

    engine.source = "Area";
    engine.area = content;
    EXPECT_EQ(await(engine.screenshot()).pixels(), doubledPage(1, content));

    engine.source = "Window";
    EXPECT_EQ(engine.sourceLabel(), "PagesProgram — Atlas");
    program.focus();
    const OtherProgram cover(OtherProgram::Kind::controls, {150, 150, 300, 300});
    // The other window covers part of the page, yet the page must come out whole. The bounds begin
    // above the content because they take in the window's title bar.
    EXPECT_TRUE(comesToShow(engine, content));
    EXPECT_TRUE(engine.captureBounds.contains(content) && engine.captureBounds.top() < content.top());
    EXPECT_EQ(CaptureEngine::windowFrame({200, 200})->frame, cover.window().frame);

    // Partly off the screen, and without a refresh.
    xdotool({"windowmove", "--sync", QString::number(engine.windowID), "-60", "300"});
    ASSERT_TRUE(eventually([&] { return program.place("content").left() < 0; }));
    // The place is asked for again on each try, and the engine has to follow the move by itself.
    EXPECT_TRUE(eventually([&] {
        const QRectF moved = program.place("content");
        return shotOf(engine, moved) == doubledPage(1, moved);
    }));
    EXPECT_EQ(engine.captureBounds, program.window().frame);
}

void leavesOurWindowsOut()
{
    useRealDesktop();
    const OtherProgram program(pages);
    const QRectF content(100, 100, 400, 300), everything(0, 0, 900, 500);
    CaptureEngine engine;
    ASSERT_TRUE(comesToShow(engine, content));

    OurWindow window({300, 200, 400, 250}, Qt::magenta, Qt::Window);
    const OurWindow menu({120, 300, 100, 60}, Qt::green, Qt::ToolTip);
    OurWindow panel({150, 150, 200, 80}, Qt::yellow, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel.setProperty("lumagridPanel", true);
    ASSERT_TRUE(eventually([] {
        return onScreenAt({400, 300}) == Qt::magenta && onScreenAt({130, 310}) == Qt::green
            && onScreenAt({160, 160}) == Qt::yellow;
    }));

    EXPECT_EQ(shotOf(engine, content), doubledPage(1, content));
    // This point is inside our window but outside the page, so with our window left out there is
    // only the black background. Coordinates are doubled like the image.
    EXPECT_EQ(shotOf(engine, everything).pixelColor(2 * 650, 2 * 430), Qt::black);
    EXPECT_EQ(shotOf(engine, everything).pixelColor(2 * 650, 2 * 194), Qt::black) << "our title bar";

    engine.includeOwnPanels = true;
    QImage withPanel = doubledPage(1, content);
    // The panel is at 150, 150 and the content at 100, 100, so it starts 50 in, which is 100 in
    // the doubled image. The window and the menu have no panel property and must still be missing.
    QPainter(&withPanel).fillRect(100, 100, 400, 160, Qt::yellow);
    for (const char* source : {"Screen", "Window"}) {
        engine.source = source;
        EXPECT_EQ(shotOf(engine, content), withPanel) << source;
    }

    // Nothing flickers: our window is on the screen at every moment of a screenshot, and is never asked to repaint.
    const int paints = window.paints;
    for (int shot = 0; shot < 10; ++shot) {
        const Running screenshot(engine.screenshot());
        ASSERT_TRUE(eventually([&] {
            EXPECT_EQ(onScreenAt({400, 300}), Qt::magenta);
            return screenshot.isDone();
        }));
    }
    // A repaint for each of the ten screenshots would go well past this limit, which leaves room
    // for a stray one.
    EXPECT_LE(window.paints - paints, 2);
}

// The same bodies serve both scales, as a screenshot has twice the size of its bounds in either
// case.
LUMAGRID_DESKTOP_FIXTURE(ScreenshotAtScale2, testing::Test, {.atScale2 = true});
LUMAGRID_DESKTOP_FIXTURE(ScreenshotWithCompositor, testing::Test, {.compositor = true});
LUMAGRID_DESKTOP_FIXTURE(ScreenshotWithCompositorAtScale2, testing::Test, {.compositor = true, .atScale2 = true});

} // namespace

TEST(Screenshot, HoldsExactlyTheKnownPixels)
{
    capturesKnownPixels();
}

TEST_F(ScreenshotAtScale2, HoldsExactlyTheKnownPixels)
{
    capturesKnownPixels();
}

TEST_F(ScreenshotWithCompositor, HoldsExactlyTheKnownPixels)
{
    capturesKnownPixels();
}

TEST(Screenshot, LeavesOurWindowsOut)
{
    leavesOurWindowsOut();
}

TEST_F(ScreenshotWithCompositorAtScale2, LeavesOurWindowsOut)
{
    leavesOurWindowsOut();
}

TEST(Screenshot, FindsASecondDisplayAwayFromTheOrigin)
{
    Desktop& desktop = useRealDesktop();
    setDisplays({{0, 0, 1000, 800}, {1000, 120, 900, 700}});
    const OtherProgram program(pages, {1100, 300, 400, 300});
    const QRectF content(1100, 300, 400, 300);
    CaptureEngine engine;
    engine.displayID = desktop.displays().last().id;
    EXPECT_TRUE(comesToShow(engine, content));
    EXPECT_EQ(engine.captureBounds, QRectF(1000, 120, 900, 700));

    engine.source = "Area";
    // An area counts from its display's corner, unlike the content's place on the desktop: 1100 -
    // 1000 = 100 and 300 - 120 = 180.
    engine.area = {100, 180, 400, 300};
    EXPECT_EQ(await(engine.screenshot()).pixels(), doubledPage(1, content));

    setDisplays({{0, 0, 1000, 800}});
    // The chosen display is gone, and the engine must fail rather than capture the remaining one.
    EXPECT_EQ(failureOf([&] { await(engine.screenshot()); }), "Select an available screen.");
}

TEST(Sources, AreFocusedAndLeaveTheListWhenMinimised)
{
    useRealDesktop();
    OtherProgram target(pages);
    const OtherProgram other(OtherProgram::Kind::controls, {300, 200, 300, 300});
    const OurWindow ours({700, 200, 200, 200}, Qt::magenta, Qt::Window);
    other.focus();
    CaptureEngine engine;
    await(engine.refresh(false));
    // The focused window comes first and our own is not listed. The extra parentheses keep the
    // macro from splitting the list at its comma.
    EXPECT_EQ(engine.windows, (QList{other.window(), target.window()}));

    engine.source = "Window";
    engine.windowID = target.window().id;
    EXPECT_FALSE(engine.targetIsFrontmost());
    EXPECT_TRUE(engine.focusTarget());
    ASSERT_TRUE(eventually([&] { return engine.targetIsFrontmost(); }));
    // The key turns the page, so seeing page 2 proves that it arrived at the target.
    engine.sendKey("Right Arrow");
    EXPECT_TRUE(comesToShow(engine, target.place("content"), 2));

    dependency<Desktop>().activateApplication();
    EXPECT_TRUE(eventually([&] { return ours.isActiveWindow() && !engine.targetIsFrontmost(); }));

    xdotool({"windowminimize", QString::number(engine.windowID)});
    // A minimised window is reported with an id of 0. The engine still holds the old id, and its
    // screenshot has to fail.
    ASSERT_TRUE(eventually([&] { return target.window().id == 0; }));
    EXPECT_EQ(failureOf([&] { await(engine.screenshot()); }), "The window is closed or minimised.");
}
