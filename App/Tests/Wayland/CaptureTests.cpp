#include <AppTestSupport/RunningProgram.h>
#include <DesktopTestSupport/PagePattern.h>
#include <DesktopTestSupport/WaylandPeople.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include <csignal>

using namespace lumagrid;

namespace {

/// The program as an X11 window through Xwayland, as it starts on a Wayland desktop, and a book native to Wayland.
struct WaylandCapture : testing::Test {
    WaylandBook book;
    RunningProgram program;
    WaylandPointer pointer;

    QImage picture(const CaptureFrame& frame) const { return QImage(frame.pathIn(program.dataFolder())); }

    /// Where a screenshot at twice the size differs from what it should show, in points; empty where it does not.
    static QRect difference(const QImage& shot, const QImage& expected)
    {
        if (shot.size() != expected.size())
            return expected.rect();
        QRect differs;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                if (shot.pixel(x, y) != expected.pixel(x, y))
                    differs |= QRect(x / 2, y / 2, 1, 1);
            }
        }
        return differs;
    }

    CaptureSession endedSession() const
    {
        EXPECT_TRUE(eventually([&] { return program.sessions().value(0).outcome.has_value(); }, 90));
        return program.sessions().value(0);
    }

    /// Starts a run of the display that turns the page with Right Arrow, and gives the book the keyboard.
    void startPaging(int screenshots)
    {
        program.fill("Number of screenshots", QString::number(screenshots));
        program.fill("Interval", "0.5");
        program.fill("Countdown", "3");
        program.click("Record Key");
        program.press("Right");
        program.click("Start Auto Capture", "push button");
        program.waitFor("Starting in *");
        // As the countdown asks: the person clicks the book, away from our windows.
        pointer.click({1900, 1060});
        ASSERT_TRUE(eventually([&] { return book.hasKeyboard(); }));
    }
};

} // namespace

TEST_F(WaylandCapture, RightArrowAfterEachShotPagesThroughTheDisplayWithoutOurWindows)
{
    startPaging(4);
    const CaptureSession session = endedSession();
    EXPECT_EQ(session.outcome, CaptureOutcome::complete);
    ASSERT_EQ(session.frames.size(), 4);
    for (int page = 1; const CaptureFrame& frame : session.frames) {
        const QImage shot = picture(frame).convertToFormat(QImage::Format_RGB32);
        const QRect differs = difference(shot, pagePattern(page, {1920, 1080}).scaled(3840, 2160));
        EXPECT_TRUE(differs.isEmpty()) << "page " << page << " shows page " << pageIn(shot) << " and differs in "
                                       << differs.x() << "," << differs.y() << " " << differs.width() << "×"
                                       << differs.height();
        ++page;
    }
    EXPECT_EQ(book.page(), 4);
}

TEST_F(WaylandCapture, ACancelledDialogEndsTheStartWithASentenceAndNoSession)
{
    program.fill("Countdown", "0");
    program.click("Start Auto Capture", "push button");
    program.waitFor("Screen sharing was cancelled in the system's dialog, so the capture did not start.");
    EXPECT_TRUE(program.sessions().isEmpty());
    EXPECT_EQ(book.page(), 1);
}

TEST_F(WaylandCapture, APortalThatGoesEndsTheRunWithASentenceAndKeepsItsFrames)
{
    startPaging(5000);
    ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 2; }, 60));
    auto ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                              "GetConnectionUnixProcessID");
    ask << "org.freedesktop.portal.Desktop";
    const uint portal = QDBusConnection::sessionBus().call(ask).arguments().value(0).toUInt();
    ASSERT_GT(portal, 0U);
    ::kill(pid_t(portal), SIGKILL);

    program.waitFor("The desktop stopped sharing the screen, as its compositor or portal went away, so the capture "
                    "ended. Its screenshots are kept.");
    const CaptureSession session = endedSession();
    EXPECT_GE(session.frames.size(), 2);
    for (int page = 1; const CaptureFrame& frame : session.frames)
        EXPECT_EQ(pageIn(picture(frame)), page++);
}

TEST_F(WaylandCapture, SharingStoppedFromTheTopBarEndsTheRunWithASentenceAndKeepsItsFrames)
{
    startPaging(5000);
    ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 2; }, 60));
    // What the top bar's stop runs when the person clicks it.
    auto stop = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval");
    stop << "Main.panel.statusArea.screenSharing._stopSharing()";
    ASSERT_TRUE(QDBusConnection::sessionBus().call(stop).arguments().value(0).toBool());

    program.waitFor("Screen sharing was stopped from the desktop, so the capture ended. Its screenshots are kept.");
    const CaptureSession session = endedSession();
    EXPECT_GE(session.frames.size(), 2);
    for (int page = 1; const CaptureFrame& frame : session.frames)
        EXPECT_EQ(pageIn(picture(frame)), page++);
}

TEST_F(WaylandCapture, AnAreaDrawnOnAStillOfTheDisplayGivesExactlyThatPart)
{
    const QPoint corner(700, 640);
    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    program.click("Custom Area…");
    ASSERT_TRUE(eventually([&] { return program.waitFor("Capture area").focused; }));
    program.press("Escape");
    program.drag(corner, corner + QPoint(200, 100));
    program.press("Return");

    const QImage shot = picture(endedSession().frames.value(0)).convertToFormat(QImage::Format_RGB32);
    const QRect differs =
        difference(shot, pagePattern(1, {1920, 1080}).copy({corner, QSize(200, 100)}).scaled(400, 200));
    EXPECT_TRUE(differs.isEmpty()) << "page " << pageIn(shot) << " of " << shot.width() << "×" << shot.height()
                                   << " differs in " << differs.x() << "," << differs.y() << " " << differs.width()
                                   << "×" << differs.height();
}

TEST_F(WaylandCapture, ASecondRunAsksNothingForTheScreenUntilItsAnswerIsForgotten)
{
    const auto runOnce = [&] {
        program.fill("Number of screenshots", "1");
        program.fill("Countdown", "0");
        program.click("Start Auto Capture", "push button");
    };
    runOnce();
    ASSERT_TRUE(eventually([&] { return program.sessions().size() == 1 && program.sessions()[0].outcome; }, 60));
    ASSERT_TRUE(eventually([&] { return QFile::exists(program.dataFolder() + "/screen-sharing"); }, 5))
        << program.sessions()[0].frames.size() << " frames";

    // From now on a dialog would be cancelled, and the run would not start.
    writeFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/desktop-answer", "cancel");
    runOnce();
    ASSERT_TRUE(eventually([&] { return program.sessions().size() == 2 && program.sessions()[0].outcome; }, 60));
    EXPECT_EQ(pageIn(picture(program.sessions()[0].frames.value(0))), 1);

    program.click("Settings");
    program.click("Permissions");
    program.click("Forget Screen Sharing");
    EXPECT_FALSE(QFile::exists(program.dataFolder() + "/screen-sharing"));
    program.click("Close Settings");
    program.click("Start Auto Capture", "push button");
    program.waitFor("Screen sharing was cancelled in the system's dialog, so the capture did not start.");
    EXPECT_EQ(program.sessions().size(), 2);
}
