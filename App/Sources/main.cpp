#include "LumagridApp.h"
#include "SingleInstance.h"

#include <Flow/Background.h>
#include <Flow/Dependencies.h>
#include <Statehold/WorkspaceRuntime.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QApplication>

#include <csignal>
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

/// Answers `--help` and `--version` as programs on this desktop do, without a window; false for other arguments.
static bool answerOnTheCommandLine(int argc, char** argv)
{
    for (const std::string_view argument : std::span(argv, size_t(argc)).subspan(1)) {
        if (argument == "--help" || argument == "-h") {
            fputs("Usage: lumagrid [--help] [--version]\n"
                  "Takes screenshots by itself, on an interval, on each click or of a list of web pages,\n"
                  "and turns them into step-by-step guides.\n\n"
                  "  -h, --help     show this help and exit\n"
                  "      --version  show the version and exit\n",
                  stdout);
            return true;
        }
        if (argument == "--version") {
            fputs("lumagrid " LUMAGRID_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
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

    if (answerOnTheCommandLine(argc, argv))
        return EXIT_SUCCESS;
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
