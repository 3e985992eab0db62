#include <Flow/Background.h>
#include <Flow/Dependencies.h>
#include <Storage/Files.h>
#include <Testing/DesktopNeeds.h>
#include <Testing/Testing.h>

#include <QApplication>

#include <unistd.h>

using namespace lumagrid;

namespace {

/// Gives each test the test forms of all dependencies, and lets nothing of it reach the next.
class Isolation : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetDependencies(DependencyContext::test); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        waitForWorkers();
        settle();
        resetDependencies(DependencyContext::test);
    }
};

#ifdef DESKTOP_SCRIPT
/// The needs declared for the fixture of the one test that `--gtest_filter` names, as CTest runs each test alone.
DesktopNeeds neededDesktop(char** argv)
{
    for (; *argv; ++argv) {
        const std::string_view argument = *argv;
        if (!argument.starts_with("--gtest_filter="))
            continue;
        std::string_view suite = argument.substr(argument.find('=') + 1);
        suite = suite.substr(0, suite.find('.'));
        // A parameterised suite is named "Prefix/Fixture".
        return desktopNeedsOf(suite.substr(suite.find('/') == suite.npos ? 0 : suite.find('/') + 1));
    }
    return {};
}
#endif

/// Keeps the test off the user's desktop: each runs on a private one with what its fixture declares that it needs
/// (`LUMAGRID_DESKTOP_FIXTURE`).
void chooseDisplay([[maybe_unused]] char** argv)
{
#ifdef DESKTOP_SCRIPT
    std::vector<char*> command{const_cast<char*>(DESKTOP_SCRIPT)};
    bool listing = false;
    for (char** argument = argv; *argument; ++argument) {
        listing = listing || std::string_view(*argument) == "--gtest_list_tests";
        command.push_back(*argument);
    }
    command.push_back(nullptr);
    if (qEnvironmentVariableIsSet("LUMAGRID_PRIVATE_DESKTOP")) {
#ifdef WAYLAND_DESKTOP
        // As the program is.
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
        return;
    }
    if (!listing) {
        const DesktopNeeds needs = neededDesktop(argv + 1);
        qputenv("DESKTOP_COMPOSITOR", needs.compositor ? "1" : "0");
        qputenv("QT_SCALE_FACTOR", needs.atScale2 ? "2" : "1");
#ifdef WAYLAND_DESKTOP
        qputenv("DESKTOP_ANSWER", needs.answer == DesktopNeeds::Answer::cancel ? "cancel" : "share");
        if (needs.pick)
            qputenv("DESKTOP_ANSWER_PICK", needs.pick);
#endif
        execv(command[0], command.data());
        qFatal("Could not start %s", command[0]);
    }
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR"})
        qunsetenv(name);
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS"})
        qputenv(name, "unix:path=/nonexistent");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    chooseDisplay(argv);
    const TemporaryFolder home;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    if (!qEnvironmentVariableIsSet("LUMAGRID_PRIVATE_DESKTOP"))
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

// These libraries keep caches for the life of the process, or forget a few kilobytes: Qt PDF for a refused file,
// cairo for an embedded font, libzip for a failed write, Qt's X11 plugin for the pointers of Xwayland.
extern "C" const char* __lsan_default_suppressions() // NOLINT(bugprone-reserved-identifier)
{
    return "leak:libfontconfig\nleak:libdbus-1\nleak:libatspi\nleak:libpango\nleak:libQt6DBus\nleak:libQt6Pdf\n"
           "leak:libcairo\nleak:libzip\nleak:libQt6XcbQpa\n";
}

extern "C" const char* __lsan_default_options() // NOLINT(bugprone-reserved-identifier)
{
    return "print_suppressions=0";
}
