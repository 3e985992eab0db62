#include "LumagridApp.h"
#include "SingleInstance.h"

#include <Flow/Background.h>
#include <Flow/Dependencies.h>
#include <Statehold/WorkspaceRuntime.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QApplication>

#include <algorithm>
#include <csignal>
#include <optional>
#include <span>
#include <string_view>

using namespace lumagrid;

/// Without a display Qt would abort with a page of advice on its plugins.
static void reportMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    fputs("Lumagrid needs a graphical desktop, but could not connect to a display.\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

static constexpr const char* usage =
    "Usage: lumagrid [--help] [--version]\n"
    "Takes screenshots by itself, on an interval, on each click or of a list of web pages,\n"
    "and turns them into step-by-step guides.\n\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n\n"
    "Qt's own options, such as -platform NAME, -style NAME or -session ID, are passed to Qt.\n";

/// The options that Qt takes for every program, with one or two dashes: those in the first list take a value.
static bool isQtOption(std::string_view option, bool& takesValue)
{
    static constexpr std::string_view valued[] = {"display",
                                                  "geometry",
                                                  "name",
                                                  "platform",
                                                  "platformpluginpath",
                                                  "platformtheme",
                                                  "plugin",
                                                  "qwindowgeometry",
                                                  "qwindowicon",
                                                  "qwindowtitle",
                                                  "session",
                                                  "style",
                                                  "stylesheet",
                                                  "title"};
    static constexpr std::string_view flags[] = {"dograb", "nograb", "reverse", "sync", "widgetcount"};
    option.remove_prefix(option.starts_with("--") ? 2 : 1);
    if (option.starts_with("style=") || option.starts_with("stylesheet=")) {
        takesValue = false;
        return true;
    }
    takesValue = std::ranges::find(valued, option) != std::end(valued);
    return takesValue || std::ranges::find(flags, option) != std::end(flags);
}

/// Answers `--help` and `--version` as programs on this desktop do, and refuses what the program does not take, all
/// without a display. Returns the status to exit with, or nothing when the program should start.
static std::optional<int> answerOnTheCommandLine(int argc, char** argv)
{
    const auto arguments = std::span(argv, size_t(argc)).subspan(1);
    const auto refuse = [](const char* what, std::string_view argument) {
        fprintf(stderr, "lumagrid: %s '%.*s'\n%s", what, int(argument.size()), argument.data(), usage);
        return 2;
    };
    const char* answer = nullptr;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        bool takesValue = false;
        if (argument == "--help" || argument == "-h")
            answer = usage;
        else if (argument == "--version")
            answer = "lumagrid " LUMAGRID_VERSION "\n";
        else if (!argument.starts_with('-') || argument == "-")
            return refuse("unexpected argument", argument);
        else if (!isQtOption(argument, takesValue))
            return refuse("unknown option", argument);
        else if (takesValue && ++i == arguments.size())
            return refuse("missing the value of option", argument);
    }
    if (!answer)
        return std::nullopt;
    fputs(answer, stdout);
    return EXIT_SUCCESS;
}

static int run()
{
    if (const SessionStore& store = WorkspaceRuntime::shared().repository(); store.isFolderInUse()) {
        if (SingleInstance::summon(store.root))
            return EXIT_SUCCESS;
        fputs("Another Lumagrid is using the data folder.\n", stderr);
        return EXIT_FAILURE;
    }
    LumagridApp app;
    return QApplication::exec();
}

int main(int argc, char** argv)
{
    // Both are better reported as the failure of a write than by ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    if (const auto status = answerOnTheCommandLine(argc, argv))
        return *status;
    // Under Wayland a window may not place itself, and the pickers, the countdown and the recording panel must: they
    // stay X11 windows, through the desktop's Xwayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    const auto usualHandler = qInstallMessageHandler(reportMissingDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(usualHandler);
    QApplication::setApplicationName("Lumagrid");
    QApplication::setApplicationDisplayName("Lumagrid");
    QApplication::setDesktopFileName("com.kestrova.lumagrid");
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(":/com.kestrova.lumagrid.svg"));
    WorkspaceTheme::install();

    const int status = run();
    resetDependencies(DependencyContext::live);
    waitForWorkers();
    return status;
}
