#include "LumagridApp.h"
#include "SingleInstance.h"

#include <Flow/Background.h>
#include <Flow/Dependencies.h>
#include <Statehold/WorkspaceRuntime.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QApplication>

#include <csignal>

using namespace lumagrid;

/// Without a display Qt would abort with a page of advice on its plugins.
static void reportMissingDisplay(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    fputs("Lumagrid needs a graphical desktop, but could not connect to a display.\n", stderr);
    std::_Exit(EXIT_FAILURE);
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
