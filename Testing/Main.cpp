#include <Flow/Background.h>
#include <Flow/Dependencies.h>
#include <Storage/Files.h>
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

/// Keeps the test off the user's desktop. On a private one, a test whose name holds "WithCompositor" or "AtScale2"
/// gets that, when it is run alone as CTest does. On the Wayland one, the system's dialogs are answered as a person
/// would: "Cancel" in a test's name cancels them, "Unanswered" leaves them to the test, and otherwise they are shared.
void chooseDisplay([[maybe_unused]] char** argv)
{
#ifdef DESKTOP_SCRIPT
    QByteArray arguments;
    std::vector<char*> command{const_cast<char*>(DESKTOP_SCRIPT)};
    for (; *argv; ++argv) {
        arguments += *argv;
        command.push_back(*argv);
    }
    command.push_back(nullptr);
    if (qEnvironmentVariableIsSet("LUMAGRID_PRIVATE_DESKTOP")) {
#ifdef WAYLAND_DESKTOP
        // As the program is.
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
        return;
    }
    if (!arguments.contains("--gtest_list_tests")) {
        qputenv("DESKTOP_COMPOSITOR", arguments.contains("WithCompositor") ? "1" : "0");
        qputenv("QT_SCALE_FACTOR", arguments.contains("AtScale2") ? "2" : "1");
#ifdef WAYLAND_DESKTOP
        if (!arguments.contains("Unanswered"))
            qputenv("DESKTOP_ANSWER", arguments.contains("Cancel") ? "cancel" : "share");
        // The window that such a test chooses in the system's dialog has a title that begins so.
        for (const char* title : {"Chosen", "Calculator"}) {
            if (arguments.contains(title))
                qputenv("DESKTOP_ANSWER_PICK", title);
        }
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
