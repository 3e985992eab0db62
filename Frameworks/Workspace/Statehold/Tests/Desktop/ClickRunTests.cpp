/*
 * Records clicks made in another program on a real desktop and checks the picture, focus point and
 * title of the resulting steps. `start` aims the workspace at a target and waits until the run
 * reports that it is recording; only then can `stepOf` perform an action and hand back the first
 * frame added after it. The other program and the run answer in their own time, so the tests poll
 * with `eventually` and do not assume that a click has taken effect.
 */
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/DesktopNeeds.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QTest>

using namespace lumagrid;
using C = WorkspaceCommand;
using Target = ClicktrailSettings::Target;

namespace {

/// The recorder's screenshots go by the manual clock, so the test knows which moment a step must show.
struct RealClickRun : testing::Test {
    // Members are built in this order, so the real desktop and the manual clock are in place
    // before the workspace is created.
    Desktop& desktop = useRealDesktop();
    ManualClock& clock = ManualClock::install();
    TestWorkspace workspace;

    void start(Target target, const OtherProgram& program, const QRectF& area = {})
    {
        workspace.edit([&](WorkspaceSnapshot& settings) {
            settings.tickshutter.countdown = 0;
            settings.clicktrail.target = target;
            settings.source = {.source = source(target), .windowID = program.window().id, .area = area};
        });
        workspace.send(C::StartCapture{true});
        ASSERT_TRUE(eventually([this] { return workspace->run.status.startsWith("Recording clicks"); }));
    }

    QList<CaptureFrame> steps() const { return workspace.store().active()->frames; }

    CaptureFrame stepOf(const std::function<void()>& action)
    {
        clock.advance(0.4);
        // The old count is also the index of the new step: with 2 steps so far, `value(2)` is the
        // third. If none arrives, the expectation fails and the result is a default frame.
        const qsizetype before = steps().size();
        action();
        EXPECT_TRUE(eventually([&] { return steps().size() > before; }));
        return steps().value(before);
    }

    /// Clicks until the control is named: a program on a busy machine looks frozen now and then.
    QString titleOfClickOn(QPointF point)
    {
        QString title;
        // A retry is another click and adds another step, so the number of steps is not known
        // after this call.
        EXPECT_TRUE(eventually([&] { return (title = stepOf([&] { clickAt(point); }).title) != "Click here"; }));
        return title;
    }

    void recordsEveryTarget()
    {
        const QRectF area(80, 90, 360, 340);
        for (const Target target : allCases<Target>()) {
            SCOPED_TRACE(qPrintable(rawValue(target)));
            OtherProgram program(OtherProgram::Kind::controls, {100, 100, 300, 300});
            const QRectF region = target == Target::fullScreen ? desktop.displays()[0].bounds
                : target == Target::captureArea                ? area
                                                               : program.window().frame;
            // Pictures hold 2 pixels per point. The capture area of 360 by 340 points at (80, 90)
            // gives 720 by 680 pixels, and a lamp centred at (200, 200) would be looked up at
            // pixel (240, 220).
            const auto lampIn = [&](const CaptureFrame& step) {
                const QImage pixels = workspace->image(step).value().pixels();
                EXPECT_EQ(pixels.size(), (region.size() * 2).toSize());
                return pixels.pixelColor(((program.place("lamp").center() - region.topLeft()) * 2).toPoint());
            };
            const auto lampBecomes = [&](QColor color) {
                const QRectF lamp = program.place("lamp");
                return eventually([&] {
                    const QImage pixels = await(desktop.captureScreen(lamp, OwnWindows::none));
                    return pixels.pixelColor(pixels.rect().center()) == color;
                });
            };
            ASSERT_TRUE(lampBecomes(Qt::white));
            start(target, program, area);

            const QPointF save = program.place("Save").center().toPoint();
            const CaptureFrame step = stepOf([&] { clickAt(save); });
            // The lamp is awaited in red further down, after the clicks. White here shows that the
            // picture is from before the program reacted.
            EXPECT_EQ(lampIn(step), Qt::white);
            // The focus point is a fraction of the region: 0.5 across the capture area means 80 +
            // 0.5 * 360 = 260.
            EXPECT_NEAR(region.x() + step.focusPoint().value().x * region.width(), save.x(), 0.01);
            EXPECT_NEAR(region.y() + step.focusPoint().value().y * region.height(), save.y(), 0.01);
            EXPECT_EQ(titleOfClickOn(program.place("Cancel").center()), "Click \"Cancel\"");

            ASSERT_TRUE(lampBecomes(Qt::red));
            // The shortcut takes a step without a click, so the picture shows the lamp as it is by
            // now and the title names no control.
            const CaptureFrame manual = stepOf([] { xdotool({"key", "ctrl+shift+2"}); });
            EXPECT_EQ(lampIn(manual), Qt::red);
            EXPECT_EQ(manual.title, "Click here");

            workspace.send(C::Stop{});
            ASSERT_TRUE(eventually([this] { return !workspace->run.running; }));
            program.close();
        }
    }
};

LUMAGRID_DESKTOP_FIXTURE(RealClickRunWithCompositorAtScale2, RealClickRun, {.compositor = true, .atScale2 = true});

} // namespace

TEST_F(RealClickRun, RecordsEveryTarget)
{
    recordsEveryTarget();
}

TEST_F(RealClickRunWithCompositorAtScale2, RecordsEveryTarget)
{
    recordsEveryTarget();
}

TEST_F(RealClickRun, RecordsMenuItemsButNotTheWheelOrOurOwnWindows)
{
    OtherProgram program(OtherProgram::Kind::controls);
    QWidget ours;
    ours.setGeometry(600, 100, 200, 200);
    ours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours, 30'000));
    start(Target::fullScreen, program);

    // Were either of the first two a step, the third would be taken for its double.
    const QPointF file = program.place("File").center().toPoint();
    const CaptureFrame step = stepOf([&] {
        // This point lies inside `ours`, which covers 600 to 800 across and 100 to 300 down. The
        // next click uses button 4, which X11 reports for the wheel.
        clickAt({700, 200});
        clickAt(program.place("lamp").center(), 4);
        clickAt(file);
    });
    EXPECT_NEAR(step.focusPoint().value().x * 1920, file.x(), 0.01);

    // The button stays down, as under a finger, and the menu with it.
    movePointer(program.place("Print").center());
    const QString title = stepOf([] { xdotool({"mousedown", "1"}); }).title;
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(eventually([&] { return program.clicks() == QStringList{"Print"}; }));
    EXPECT_TRUE(title == "Click \"Print\"" || title == "Click here") << qPrintable(title);
    // One step for File and one for Print: neither letting go of the button nor the ignored clicks
    // added any.
    EXPECT_EQ(steps().size(), 2);

    // A quick click closes the menu before its item can be asked about, unless that was done while the pointer rested.
    QString quick;
    EXPECT_TRUE(eventually([&] {
        stepOf([&] { clickAt(file); });
        movePointer(program.place("Open").center());
        quick = stepOf([] { xdotool({"click", "1"}); }).title;
        return quick != "Click here";
    }));
    EXPECT_EQ(quick, "Click \"Open\"");
    // Index 0 is the earlier Print. Retries can only append more entries after the first Open.
    EXPECT_EQ(program.clicks().value(1), "Open");
}
