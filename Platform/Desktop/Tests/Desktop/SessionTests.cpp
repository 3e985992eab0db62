/*
 * Checks how the desktop follows the session around it: its type, sleep and lock, displays, the
 * file manager and the file panels. The tests set up those surroundings with environment
 * variables, xrandr and mocked D-Bus services, and get a desktop from useRealDesktop(), which goes
 * by the session type of that moment. Most answers arrive later, so a test subscribes or starts
 * first, then triggers, then waits with eventually() or result().
 */
#include <DesktopTestSupport/RealDesktop.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

using namespace lumagrid;

namespace {

/// A service on one of the private buses, played by python3-dbusmock.
class MockService {
public:
    MockService(QString bus, QString name, QString path, const QString& interface)
        : m_bus(std::move(bus)), m_name(std::move(name)), m_path(std::move(path))
    {
        // The parameters have been moved from, hence the members. With -u Python does not hold
        // back its output, so log() sees a call soon after it is made.
        m_process.start("/usr/bin/python3", {"-um", "dbusmock", m_bus, m_name, m_path, interface});
        // Waits until the name has an owner on the bus, so that call() finds the service from the
        // start.
        outputOf("gdbus", {"wait", m_bus, m_name});
    }
    ~MockService()
    {
        m_process.kill();
        // Waits for the end of the process, so that its bus name is free again for another
        // service.
        m_process.waitForFinished();
    }

    // Steers the mock through its control interface, not through the interface that it plays. An
    // empty path means the main object.
    void call(const QString& method, const QStringList& arguments, const QString& path = {}) const
    {
        outputOf("gdbus",
                 QStringList{"call", m_bus, "-d", m_name, "-o", path.isEmpty() ? m_path : path, "-m",
                             "org.freedesktop.DBus.Mock." + method}
                     + arguments);
    }
    // Reading drains the pipe, so the pieces are gathered and each call returns the whole output
    // so far.
    QString log() { return m_log += m_process.readAllStandardOutput(); }

private:
    QString m_bus, m_name, m_path, m_log;
    QProcess m_process;
};

// Waits for a modal window to open. Null if none comes or if it is not a file dialog.
QFileDialog* openPanel()
{
    EXPECT_TRUE(eventually([] { return QApplication::activeModalWidget(); }));
    return dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
}

} // namespace

TEST(Session, GrantsNothingUnderWaylandAndSaysWhy)
{
    EXPECT_TRUE(useRealDesktop().isGranted(Permission::screenRecording));
    EXPECT_TRUE(useRealDesktop().isGranted(Permission::accessibility));

    qputenv("XDG_SESSION_TYPE", "wayland");
    Desktop& desktop = useRealDesktop();
    // The variable matters only while the desktop is made. Put back at once, it leaves later
    // desktops on X11.
    qputenv("XDG_SESSION_TYPE", "x11");
    for (const Permission permission : {Permission::screenRecording, Permission::accessibility})
        EXPECT_TRUE(desktop.whyMissing(permission).value_or("").contains("Wayland"));
    EXPECT_TRUE(failureOf([&] { await(desktop.captureScreen({0, 0, 50, 50}, OwnWindows::none)); }).contains("Wayland"));
    EXPECT_TRUE(failureOf([&] { desktop.windows(); }).contains("Wayland"));
    // Displays are still listed where both permissions are missing.
    EXPECT_EQ(desktop.displays().size(), 1);
}

TEST(Session, UnderWaylandSaysOnlyWhatItsDesktopDoesAndOffersNoSharingWithoutAPortal)
{
    struct Case {
        const char* desktop;
        bool asksForKeys, notifiesOfKeys;
    };
    // The three cases cover a desktop that asks for keys, one that notifies of them, and one that
    // does neither.
    for (const auto& [name, asksForKeys, notifiesOfKeys] :
         {Case{"ubuntu:GNOME", true, false}, Case{"KDE", false, true}, Case{"sway", false, false}}) {
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("XDG_CURRENT_DESKTOP", name);
        const Desktop& desktop = useRealDesktop();
        qputenv("XDG_SESSION_TYPE", "x11");
        const QString keys = desktop.keyboardAdvice(true).value_or("");
        EXPECT_EQ(keys.contains("asks at every run"), asksForKeys) << name;
        EXPECT_EQ(keys.contains("notification"), notifiesOfKeys) << name;
        // Here there is no portal: nothing is asked, and there is no answer to forget.
        EXPECT_EQ(desktop.sharingNote(), std::nullopt) << name;
        EXPECT_TRUE(desktop.permissionsAdvice().value_or("").contains("Install")) << name;
        EXPECT_FALSE(desktop.purpose(Permission::accessibility).contains("click")) << name;
        EXPECT_TRUE(desktop.limits(Permission::accessibility).value_or("").contains("X11")) << name;
    }
    // The same questions on X11 show that the answers above come from the session type.
    const Desktop& x11 = useRealDesktop();
    EXPECT_TRUE(x11.purpose(Permission::accessibility).contains("clicks"));
    EXPECT_EQ(x11.limits(Permission::accessibility), std::nullopt);
    EXPECT_TRUE(x11.permissionsAdvice().value_or("").contains("nothing to allow"));
}

TEST(Session, ReportsSleepAndLockButNoWakeToALockedScreen)
{
    using enum DesktopEvent;
    const QString manager = "org.freedesktop.login1.Manager", session = "org.freedesktop.login1.Session";
    const QString ourSession = "/org/freedesktop/login1/session/auto";
    const MockService logind("--system", "org.freedesktop.login1", "/org/freedesktop/login1", manager);
    // The session object must be there, unlocked, before the desktop starts to watch it.
    logind.call("AddObject", {ourSession, session, "{'LockedHint': <false>}", "[]"});
    // PrepareForSleep carries true before the sleep and false after the wake.
    const auto sleep = [&](QString asleep) { logind.call("EmitSignal", {manager, "PrepareForSleep", "b", asleep}); };
    const auto hint = [&](QString value) { logind.call("UpdateProperties", {session, value}, ourSession); };
    QList<DesktopEvent> events;
    const Watch watch = useRealDesktop().watchEvents([&](DesktopEvent event) { events.append(event); });
    // Takes the events out of the list, so that each call sees only those since the one before.
    const auto expect = [&](const QList<DesktopEvent>& expected) {
        EXPECT_TRUE(eventually([&] { return events.size() >= expected.size(); }));
        EXPECT_EQ(std::exchange(events, {}), expected);
    };

    sleep("[<true>]");
    sleep("[<false>]");
    expect({willSleep, didWake});

    // This lock does not go through logind, whereas the next one comes as a changed LockedHint.
    // Both must give the same events.
    setScreenLocked(true);
    setScreenLocked(false);
    expect({screenLocked, screenUnlocked});

    hint("{'LockedHint': <true>}");
    expect({screenLocked});
    sleep("[<true>]");
    // This wake finds the screen locked and must not be reported: three signals follow the lock,
    // but only two events are expected.
    sleep("[<false>]");
    hint("{'LockedHint': <false>}");
    expect({willSleep, screenUnlocked});
}

TEST(Session, ReportsDisplayChangesAndKeepsTheNumbers)
{
    Desktop& desktop = useRealDesktop();
    setDisplays({{0, 0, 1000, 800}, {1000, 100, 900, 700}});
    const auto both = desktop.displays();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[1].bounds, QRectF(1000, 100, 900, 700));
    // The first display covers x from 0 to 999, so x = 1000 already belongs to the second.
    EXPECT_EQ(desktop.displayAt({1000, 100}), both[1]);
    // Lets the news of the first change pass, so that the watch below is not set off by it.
    settle();

    bool changed = false;
    const Watch watch =
        desktop.watchEvents([&](DesktopEvent event) { changed = event == DesktopEvent::displaysChanged; });
    setDisplays({{0, 0, 1000, 800}});
    EXPECT_TRUE(eventually([&] { return changed; }));
    EXPECT_EQ(desktop.displays(), both.mid(0, 1));

    setDisplays({{0, 0, 1000, 800}, {1000, 100, 900, 700}});
    // The second display must come back equal to its earlier self after it was gone.
    EXPECT_EQ(desktop.displays(), both);
}

TEST(Session, NamesADisplayByNumberWhereItsServerGivesANameThatTellsNothing)
{
    Desktop& desktop = useRealDesktop();
    for (const QString name : {"XWAYLAND0", "Studio"}) {
        // The geometry gives pixels and millimetres: 1000 pixels on 265 mm by 800 pixels on 212
        // mm, at 0, 0.
        outputOf("xrandr", {"--setmonitor", name, "1000/265x800/212+0+0", "screen"});
        // Qt learns of the new monitor only through an event, so its name may lag behind xrandr.
        EXPECT_TRUE(eventually([&] { return QGuiApplication::primaryScreen()->name() == name; }));
        EXPECT_EQ(desktop.displays().value(0).name, name == "Studio" ? name : "Display 1");
        outputOf("xrandr", {"--delmonitor", name});
    }
}

TEST(Session, RevealsFilesInTheFileManagerOrElseOpensTheirFolder)
{
    const TemporaryFolder tools;
    // Stands in for the real tool and writes its first argument to a log beside itself.
    writeFile(tools.filePath("xdg-open"), "#!/bin/sh\necho \"$1\" >\"$0.log\"\n");
    QFile::setPermissions(tools.filePath("xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
    // Our folder goes first in the search path, so that this xdg-open is found before an installed
    // one.
    qputenv("PATH", tools.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    Desktop& desktop = useRealDesktop();

    desktop.reveal({"/guides/a.pdf"});
    // The shell creates the log before it writes to it, so waiting for the file to exist would be
    // too early.
    ASSERT_TRUE(eventually([&] { return QFileInfo(tools.filePath("xdg-open.log")).size() > 0; }));
    EXPECT_EQ(readFile(tools.filePath("xdg-open.log")), "file:///guides\n");

    const QString name = "org.freedesktop.FileManager1";
    MockService fileManager("--session", name, "/org/freedesktop/FileManager1", name);
    // "ass" is the D-Bus signature for a list of strings followed by one string.
    fileManager.call("AddMethod", {name, "ShowItems", "ass", "", ""});
    // The space and the # must be escaped, as a bare # would start a fragment and cut the path
    // short.
    desktop.reveal({"/guides/a #1.pdf", "/guides/b.pdf"});
    EXPECT_TRUE(eventually([&] {
        return fileManager.log().contains(R"(ShowItems ["file:///guides/a%20%231.pdf", "file:///guides/b.pdf"])");
    })) << qPrintable(fileManager.log());
}

TEST(FilePanels, AnswerWhatIsChosenAndCloseWhenCancelled)
{
    Desktop& desktop = useRealDesktop();
    const TemporaryFolder folder;
    writeFile(folder.filePath("Photo.PNG"), "");
    QWidget window;
    // The window is there to be the parent of the panels, which is checked below.
    window.show();
    const auto confirm = [](const QString& typed) {
        QFileDialog* panel = openPanel();
        if (!typed.isEmpty())
            panel->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(panel)->accept();
    };

    // A slash cannot stand in a file name, so it becomes a hyphen. An empty entry keeps the
    // proposed name, and "Other" gains the ending .pdf.
    for (const auto& [typed, saved] : {std::pair{"", "Q1-Q2 v1.2.pdf"}, {"Other", "Other.pdf"}}) {
        Running saving(desktop.chooseSaveFile({.folder = folder.path(), .name = "Q1/Q2 v1.2.pdf"}));
        confirm(typed);
        EXPECT_EQ(saving.result(), folder.filePath(saved));
    }

    Running opening(desktop.chooseFiles({.folder = folder.path(), .extensions = FilePanel::imageExtensions()}));
    confirm("Photo.PNG");
    EXPECT_EQ(opening.result(), QStringList{folder.filePath("Photo.PNG")});

    Running choosing(desktop.chooseFolder({.prompt = "Export PDFs", .folder = folder.path()}));
    EXPECT_EQ(openPanel()->labelText(QFileDialog::Accept), "Export PDFs");
    EXPECT_EQ(openPanel()->parent(), &window);
    confirm({});
    EXPECT_EQ(choosing.result(), folder.path());

    Running dismissed(desktop.chooseFolder({}));
    openPanel()->reject();
    EXPECT_EQ(dismissed.result(), std::nullopt);

    Running cancelled(desktop.chooseFiles({}));
    // A QPointer turns null when its object is destroyed, so the last check shows that cancelling
    // has removed the panel.
    const QPointer panel = openPanel();
    cancelled.cancel();
    EXPECT_THROW(cancelled.result(), CancellationError);
    EXPECT_FALSE(panel);
}

TEST(FilePanels, StartWhereTheLastOneWasConfirmedAndNeverInTheWorkingFolder)
{
    Desktop& desktop = useRealDesktop();
    const TemporaryFolder folders;
    for (const QString name : {"Guides", "Elsewhere", "Working"})
        QDir(folders.path()).mkdir(name);
    // Set apart from the home folder, so that a panel starting in the working folder would be
    // noticed.
    QDir::setCurrent(folders.filePath("Working"));
    const auto startsIn = [&] { return openPanel()->directory().absolutePath(); };

    Running first(desktop.chooseSaveFile({.name = "Guide.pdf"}));
    EXPECT_EQ(startsIn(), QDir::homePath());
    // Confirming here makes "Guides" the start of later panels, even of another kind.
    openPanel()->setDirectory(folders.filePath("Guides"));
    static_cast<QDialog*>(openPanel())->accept();
    EXPECT_EQ(first.result(), folders.filePath("Guides/Guide.pdf"));

    Running dismissed(desktop.chooseFolder({}));
    EXPECT_EQ(startsIn(), folders.filePath("Guides"));
    // Moves the panel and then dismisses it: the start of a later panel must not change.
    openPanel()->setDirectory(folders.filePath("Elsewhere"));
    openPanel()->reject();
    EXPECT_EQ(dismissed.result(), std::nullopt);

    // A folder that is given goes before the remembered one, and dismissing this panel leaves the
    // latter as it was.
    Running named(desktop.chooseFiles({.folder = folders.filePath("Elsewhere")}));
    EXPECT_EQ(startsIn(), folders.filePath("Elsewhere"));
    openPanel()->reject();
    named.result();

    Running images(desktop.chooseFolder({.prompt = "Export images"}));
    EXPECT_EQ(startsIn(), folders.filePath("Guides"));
    // When a folder is chosen, that folder itself is remembered and not the one around it, as the
    // next panel shows.
    openPanel()->findChild<QLineEdit*>("fileNameEdit")->setText(folders.filePath("Elsewhere"));
    static_cast<QDialog*>(openPanel())->accept();
    EXPECT_EQ(images.result(), folders.filePath("Elsewhere"));

    Running next(desktop.chooseSaveFile({.name = "Next.pdf"}));
    EXPECT_EQ(startsIn(), folders.filePath("Elsewhere"));
    openPanel()->reject();
    next.result();
}
