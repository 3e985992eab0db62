/*
 * Drives the running program through its windows on a Wayland desktop and compares what it stores
 * with pages whose pattern is known. A test fills in the run's settings, starts it, waits until
 * the first session has an outcome, and then checks its frames. Some tests interrupt a long run
 * instead, by stopping the sharing, ending the portal or closing the window. The fixtures share
 * one set of helpers and differ in how the system's dialog is answered. Positions on the desktop
 * are in points, while the pictures have two pixels to a point.
 */
#include <AppTestSupport/RunningProgram.h>
#include <DesktopTestSupport/PagePattern.h>
#include <DesktopTestSupport/WaylandPeople.h>
#include <Testing/DesktopNeeds.h>

#include <QDBusConnection>
#include <QDBusMessage>

#include <csignal>

using namespace lumagrid;

namespace {

/// The program as an X11 window through Xwayland, as it starts on a Wayland desktop, and a book native to Wayland.
struct WaylandCapture : testing::Test {
    // Members are built in this order and destroyed in reverse, so the book is there before the
    // program and outlives it.
    WaylandBook book;
    RunningProgram program;
    WaylandPointer pointer;

    // A file that does not load gives a null image, which then fails a comparison of sizes or
    // pages instead of stopping the test here.
    QImage picture(const CaptureFrame& frame) const { return QImage(frame.pathIn(program.dataFolder())); }

    /// Where a screenshot at twice the size differs from what it should show, in points; empty where it does not.
    static QRect difference(const QImage& shot, const QImage& expected)
    {
        // A shot of the wrong size counts as different everywhere, so it cannot pass for an empty
        // difference, and no pixel outside either image is read.
        if (shot.size() != expected.size())
            return expected.rect();
        QRect differs;
        // The expected picture is enlarged twofold, so one pixel speaks for each block of 2 × 2.
        // Pixel (400, 200) is read for the point (200, 100).
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                // Uniting the points gives the rectangle around them all: differences at (3, 4)
                // and (10, 6) are reported as 8 × 3 at (3, 4).
                if (shot.pixel(x, y) != expected.pixel(x, y))
                    differs |= QRect(x / 2, y / 2, 1, 1);
            }
        }
        return differs;
    }

    /// A run that the desktop ended after its first pages, which it kept.
    void expectCutShortWithPagesInOrder() const
    {
        const CaptureSession session = endedSession();
        EXPECT_EQ(session.outcome, CaptureOutcome::partial);
        EXPECT_GE(session.frames.size(), 2);
        // The first frame must show page 1, the second page 2 and so on, so a page that was
        // skipped or shot twice fails here.
        for (int page = 1; const CaptureFrame& frame : session.frames)
            EXPECT_EQ(pageIn(picture(frame)), page++);
    }

    /// Runs a script in the shell, which the test desktop allows: its value as JSON, or none when it failed.
    static std::optional<QString> shell(const QString& script)
    {
        auto call = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval");
        call << script;
        // Eval answers with a flag for success and then the value as JSON. A string therefore
        // keeps its quotation marks, while a boolean comes as plain true or false.
        const QVariantList answer = QDBusConnection::sessionBus().call(call).arguments();
        return answer.value(0).toBool() ? std::optional(answer.value(1).toString()) : std::nullopt;
    }

    CaptureSession endedSession() const
    {
        // While the list is empty, value() gives a default session, so the polling may begin
        // before the run has stored anything. This is an EXPECT because ASSERT needs a function
        // that returns void; after a timeout the caller gets the session as it stands.
        EXPECT_TRUE(eventually([&] { return program.sessions().value(0).outcome.has_value(); }, 90));
        return program.sessions().value(0);
    }

    /// In the source chooser, through the system's dialog, which picks the window that the test's name calls for.
    void chooseWindow(const QString& listed)
    {
        program.click("Choose Source…");
        program.click("Window", "radio button");
        // Shows that the chooser has switched to windows, before the button that opens the
        // system's dialog is clicked.
        program.waitFor("No window chosen");
        program.click("Choose Window…");
        program.waitFor(listed);
        program.click("Use This Source");
        // The title is awaited a second time once the choice is confirmed, so that a caller starts
        // its run with the window in place as the source.
        program.waitFor(listed);
    }

    /// A long run of the window whose title begins with "Chosen", from its second frame on.
    void runOnChosenWindow()
    {
        // So many screenshots that the run is still going when the test interrupts it.
        program.fill("Number of screenshots", "5000");
        program.fill("Interval", "0.5");
        program.fill("Countdown", "0");
        chooseWindow("GtkPagesProgram — Chosen pages");
        program.click("Start Auto Capture", "push button");
        // Two frames prove that the run repeats, and give the later checks something that must be
        // kept. A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 2; }, 60));
    }

    /// Starts a run of the source chosen that turns the page with Right Arrow, and gives the book the keyboard, or
    /// whatever `giveKeyboard` gives it to.
    void startPaging(int screenshots, const std::function<bool()>& giveKeyboard = {})
    {
        program.fill("Number of screenshots", QString::number(screenshots));
        program.fill("Interval", "0.5");
        // Time to move the keyboard to the book, which has to happen before the first key is
        // pressed.
        program.fill("Countdown", "3");
        // The button waits for a key, and the Right Arrow pressed next becomes the one that the
        // program presses between shots.
        program.click("Record Key");
        program.press("Right");
        program.click("Start Auto Capture", "push button");
        // The click on the book must come after the click on the start button, which would
        // otherwise take the keyboard back to the program.
        program.waitFor("Starting in *");
        // As the countdown asks: the person clicks the book, away from our windows.
        if (giveKeyboard) {
            // The function is called again and again until it answers true, so it has to bear
            // repetition, as a click does.
            ASSERT_TRUE(eventually(giveKeyboard));
            return;
        }
        // Close to the lower right corner of the display of 1920 × 1080, where the full-screen
        // book shows beside the program's windows.
        pointer.click({1900, 1060});
        ASSERT_TRUE(eventually([&] { return book.hasKeyboard(); }));
    }
};

/// The system's dialog is cancelled, or answered with the window whose title begins "Chosen" or "Calculator".
LUMAGRID_DESKTOP_FIXTURE(WaylandCaptureCancelled, WaylandCapture, {.answer = DesktopNeeds::Answer::cancel});
LUMAGRID_DESKTOP_FIXTURE(WaylandCaptureOfChosen, WaylandCapture, {.pick = "Chosen"});
LUMAGRID_DESKTOP_FIXTURE(WaylandCaptureOfCalculator, WaylandCapture, {.pick = "Calculator"});

} // namespace

TEST_F(WaylandCapture, RightArrowAfterEachShotPagesThroughTheDisplayWithoutOurWindows)
{
    startPaging(4);
    const CaptureSession session = endedSession();
    EXPECT_EQ(session.outcome, CaptureOutcome::complete);
    ASSERT_EQ(session.frames.size(), 4);
    for (int page = 1; const CaptureFrame& frame : session.frames) {
        // Without an alpha channel the comparison rests on colour alone.
        const QImage shot = picture(frame).convertToFormat(QImage::Format_RGB32);
        // The pattern covers the whole display, so a window of the program left in the shot would
        // show up as a difference, and its place is printed.
        const QRect differs = difference(shot, pagePattern(page, {1920, 1080}).scaled(3840, 2160));
        EXPECT_TRUE(differs.isEmpty()) << "page " << page << " shows page " << pageIn(shot) << " and differs in "
                                       << differs.x() << "," << differs.y() << " " << differs.width() << "×"
                                       << differs.height();
        ++page;
    }
    // Four shots take three key presses, as page 1 is shot before the first. A press after the
    // last shot would leave the book on page 5.
    EXPECT_EQ(book.page(), 4);
}

TEST_F(WaylandCaptureCancelled, ACancelledDialogEndsTheStartWithASentenceAndNoSession)
{
    program.fill("Countdown", "0");
    program.click("Start Auto Capture", "push button");
    // The sentence is awaited first. Reading the sessions straight after the click would find none
    // even if one were about to start.
    program.waitFor("Screen sharing was cancelled in the system's dialog, so the capture did not start.");
    EXPECT_TRUE(program.sessions().isEmpty());
    EXPECT_EQ(book.page(), 1);
}

TEST_F(WaylandCapture, APortalThatGoesEndsTheRunWithASentenceAndKeepsItsFrames)
{
    startPaging(5000);
    ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 2; }, 60));
    // The bus itself knows which process owns the portal's name, so the test needs no process name
    // to find it.
    auto ask = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                              "GetConnectionUnixProcessID");
    ask << "org.freedesktop.portal.Desktop";
    const uint portal = QDBusConnection::sessionBus().call(ask).arguments().value(0).toUInt();
    // A call without a number gives 0, and kill() with 0 would signal the test's own process
    // group. The check must stay ahead of it.
    ASSERT_GT(portal, 0U);
    ::kill(pid_t(portal), SIGKILL);

    // SIGKILL cannot be handled, so the portal disappears without closing its session, and the
    // program has to notice the loss by itself.
    program.waitFor("The desktop stopped sharing the screen, as its compositor or portal went away, so the capture "
                    "ended. Its screenshots are kept.");
    expectCutShortWithPagesInOrder();
}

TEST_F(WaylandCapture, SharingStoppedFromTheTopBarEndsTheRunWithASentenceAndKeepsItsFrames)
{
    startPaging(5000);
    ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 2; }, 60));
    // What the top bar's stop runs when the person clicks it.
    ASSERT_TRUE(shell("Main.panel.statusArea.screenSharing._stopSharing()"));

    // This sentence differs from the one for a vanished portal, so the wait also checks that the
    // program tells the two causes apart.
    program.waitFor("Screen sharing was stopped from the desktop, so the capture ended. Its screenshots are kept.");
    expectCutShortWithPagesInOrder();
}

TEST_F(WaylandCaptureOfChosen, AChosenWindowCoveredByAnotherGivesExactlyItsPixelsWithItsTitle)
{
    const QSize size(640, 400);
    WaylandBook window("Chosen pages", size);
    // A second book, full screen, opens in front of the window and covers it whole.
    WaylandBook cover("Cover");
    // The window counts as hidden only once the cover has the focus. A shot taken earlier could
    // show the right pixels without proving anything about covered windows.
    ASSERT_TRUE(eventually([&] { return shell("global.display.focus_window.get_title()") == "\"Cover\""; }));

    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    chooseWindow("GtkPagesProgram — Chosen pages");
    program.click("Start Auto Capture", "push button");

    const CaptureSession session = endedSession();
    EXPECT_EQ(session.outcome, CaptureOutcome::complete);
    const QImage shot = picture(session.frames.value(0)).convertToFormat(QImage::Format_RGB32);
    // The window of 640 × 400 points must give 1280 × 800 pixels, with nothing of the cover and no
    // border around them.
    const QRect differs = difference(shot, pagePattern(1, size).scaled(size * 2));
    EXPECT_TRUE(differs.isEmpty()) << "page " << pageIn(shot) << " of " << shot.width() << "×" << shot.height()
                                   << " differs in " << differs.x() << "," << differs.y() << " " << differs.width()
                                   << "×" << differs.height();
}

TEST_F(WaylandCaptureOfCalculator, TheCalculatorOfGtk4ChosenInTheDialogComesByItsTitleAndWithoutItsShadow)
{
    QProcess calculator;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Makes GTK open a native Wayland window. It is set for this child alone, not for the test or
    // the program.
    environment.insert("GDK_BACKEND", "wayland");
    calculator.setProcessEnvironment(environment);
    calculator.start("gnome-calculator", {});
    ASSERT_TRUE(calculator.waitForStarted());
    // A guard for the end of the scope: the deleter runs even though the pointer is null. It is
    // declared after the process, so it runs before that is destroyed, also when an ASSERT leaves
    // the test early.
    const std::shared_ptr<void> end(nullptr, [&](void*) {
        calculator.kill();
        calculator.waitForFinished();
    });
    // The frame rectangle of the compositor leaves out the shadow that a window draws around
    // itself, which makes it the measure for the shot.
    const QString size = "(frame => [frame.width, frame.height].join(' '))(global.get_window_actors()"
                         ".map(actor => actor.meta_window).find(window => window.get_title() == 'Calculator')"
                         ".get_frame_rect())";
    // Until the window exists the script fails, which gives an empty text and so a width of 0, and
    // the polling goes on. Later an answer such as "360 500" loses its quotation marks and is
    // split at the space.
    ASSERT_TRUE(eventually([&] { return shell(size).value_or("").remove('"').split(' ').value(0).toInt() > 0; }));

    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    chooseWindow("gnome-calculator — Calculator");
    program.click("Start Auto Capture", "push button");

    const QImage shot = picture(endedSession().frames.value(0));
    // Asked again after the shot, as the first answer may date from before the window had its
    // final size. A frame of 360 × 500 calls for a picture of 720 × 1000.
    const QStringList frame = shell(size).value_or("").remove('"').split(' ');
    EXPECT_EQ(shot.size(), QSize(frame.value(0).toInt(), frame.value(1).toInt()) * 2);
    // Where the shadow was, the window's own light edge.
    for (const QPoint edge : {QPoint(shot.width() / 2, 0), QPoint(0, shot.height() / 2),
                              QPoint(shot.width() / 2, shot.height() - 1), QPoint(shot.width() - 1, shot.height() / 2)})
        EXPECT_GT(qGray(shot.pixel(edge)), 128) << edge.x() << "," << edge.y();
}

TEST_F(WaylandCaptureOfChosen, RightArrowAfterEachShotPagesThroughAChosenWindow)
{
    const QSize size(400, 300);
    WaylandBook window("Chosen pages", size);
    chooseWindow("GtkPagesProgram — Chosen pages");
    // Where the person put it, clear of our windows.
    const QString found = "global.get_window_actors().map(actor => actor.meta_window)"
                          ".find(window => window.get_title() == 'Chosen pages')";
    // Only the success of the script is tested here, not its value, as an optional is true
    // whenever it holds something.
    ASSERT_TRUE(shell(found + ".move_frame(true, 1400, 700)"));
    startPaging(3, [&] {
        // The middle of the window: its corner is at (1400, 700) and it measures 400 × 300. The
        // click is repeated until the window reports the keyboard.
        pointer.click({1600, 850});
        return window.hasKeyboard();
    });
    const CaptureSession session = endedSession();
    EXPECT_EQ(session.outcome, CaptureOutcome::complete);
    ASSERT_EQ(session.frames.size(), 3);
    for (int page = 1; const CaptureFrame& frame : session.frames) {
        const QImage shot = picture(frame).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(difference(shot, pagePattern(page, size).scaled(size * 2)).isEmpty())
            << "page " << page << " shows page " << pageIn(shot);
        ++page;
    }
    // Three shots, two key presses, and none after the last shot.
    EXPECT_EQ(window.page(), 3);
}

TEST_F(WaylandCaptureOfChosen, AChosenWindowThatClosesDuringARunAsksForAnotherSourceAndKeepsTheFrames)
{
    // Held by pointer so that the test can close the window in the middle of the run.
    auto window = std::make_unique<WaylandBook>("Chosen pages", QSize(300, 200));
    runOnChosenWindow();

    window.reset();
    program.waitFor("Capture source unavailable · choose a replacement");
    // Losing the window does not end the run, which waits for another source. Without this click
    // the session would get no outcome and the next wait would run out.
    program.click("Stop Capture");
    const CaptureSession session = endedSession();
    EXPECT_GE(session.frames.size(), 2);
    // Every frame kept has the full size of the window, 300 × 200 points, so none was stored empty
    // or cut off as it closed.
    for (const CaptureFrame& frame : session.frames)
        EXPECT_EQ(picture(frame).size(), QSize(600, 400));
}

TEST_F(WaylandCaptureOfChosen, AChosenWindowWhoseSharingIsStoppedFromTheTopBarEndsTheRunWithASentence)
{
    WaylandBook window("Chosen pages", QSize(300, 200));
    runOnChosenWindow();

    // Unlike a window that closes, stopped sharing ends the run itself, so nothing has to be
    // clicked before the session gets its outcome.
    ASSERT_TRUE(shell("Main.panel.statusArea.screenSharing._stopSharing()"));
    program.waitFor("Screen sharing was stopped from the desktop, so the capture ended. Its screenshots are kept.");
    const CaptureSession session = endedSession();
    EXPECT_EQ(session.outcome, CaptureOutcome::partial);
    EXPECT_GE(session.frames.size(), 2);
}

TEST_F(WaylandCapture, AnAreaDrawnOnAStillOfTheDisplayGivesExactlyThatPart)
{
    const QPoint corner(700, 640);
    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    program.click("Custom Area…");
    // The keys and the drag that follow are meant for the area's window, so it must have the
    // keyboard first.
    ASSERT_TRUE(eventually([&] { return program.waitFor("Capture area").focused; }));
    program.press("Escape");
    // The drag ends at (900, 740), yet the area covers 700 to 899 across and 640 to 739 down: 200
    // × 100 points, or 400 × 200 pixels.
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
    // The size is tested first, so the element is not read from an empty list.
    ASSERT_TRUE(eventually([&] { return program.sessions().size() == 1 && program.sessions()[0].outcome; }, 60));
    // The remembered answer has to be on disk before the second run, which depends on it.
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
    // The fields still hold the values of the second run, so the start button is enough.
    program.click("Start Auto Capture", "push button");
    // The answer "cancel" already lay ready during the second run, so its appearance only now also
    // shows that no dialog was opened then.
    program.waitFor("Screen sharing was cancelled in the system's dialog, so the capture did not start.");
    EXPECT_EQ(program.sessions().size(), 2);
}

TEST_F(WaylandCapture, PermissionsSayThatKeysAloneComeUnderWaylandAndThatGnomeAsksBeforeSharing)
{
    program.click("Settings");
    program.click("Permissions");
    program.waitFor("Partly available");
    program.waitFor("Presses keys for you in the window that has the keyboard.");
    program.waitFor("Action Capture and the names of clicked controls need an X11 (Xorg) session*");
    program.waitFor("The desktop asks in its own dialog before it shares the screen.");
    // Looked for once, without waiting, as the text must be absent. The waits above make sure that
    // the page is already showing.
    EXPECT_FALSE(program.find("Notices clicks, names the clicked controls and presses keys for you."));
}

TEST_F(WaylandCapture, TheDisplayIsNamedAsTheDesktopNamesItInTheListAndInItsFrames)
{
    // The desktop names its one virtual monitor after its maker; Xwayland calls it XWAYLAND0.
    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    program.click("Choose Source…");
    program.waitFor("MetaVendor · 1920 × 1080");
    // The list is known to be filled by now, so a missing name is not merely one that has yet to
    // appear.
    EXPECT_FALSE(program.find("*XWAYLAND0*"));
    program.click("Use This Source");
    program.click("Start Auto Capture", "push button");
    // The list shows the name with the size, whereas a frame keeps the name alone.
    EXPECT_EQ(endedSession().frames.value(0).source, "MetaVendor");
}

TEST_F(WaylandCaptureOfChosen, AChosenGtk3WindowWithItsOwnTitleBarAndShadowIsListedByItsTitle)
{
    // gedit draws its own title bar, and a shadow around it that the accessibility bus counts in its size.
    const TemporaryFolder folder;
    // The editor puts the file's name into its title, which is how the window comes to begin with
    // the word that the dialog picks by.
    const QString file = folder.filePath("Chosen notes.txt");
    writeFile(file, "Some notes.\n");
    QProcess editor;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("GDK_BACKEND", "wayland");
    editor.setProcessEnvironment(environment);
    // In standalone mode the window belongs to this very process and not to an editor already
    // running, so killing the process closes it.
    editor.start("gedit", {"--standalone", file});
    ASSERT_TRUE(editor.waitForStarted());
    const std::shared_ptr<void> end(nullptr, [&](void*) {
        editor.kill();
        editor.waitForFinished();
    });
    ASSERT_TRUE(eventually([&] {
        return shell("global.get_window_actors().some(actor => actor.meta_window.get_title().startsWith('Chosen'))")
            == "true";
    }));

    program.fill("Number of screenshots", "1");
    program.fill("Countdown", "0");
    // The editor adds more after the file's name, hence the asterisk here and the comparison of
    // the beginning below.
    chooseWindow("gedit — Chosen notes.txt*");
    program.click("Start Auto Capture", "push button");
    const QString source = endedSession().frames.value(0).source;
    EXPECT_TRUE(source.startsWith("gedit — Chosen notes.txt")) << qPrintable(source);
}
