/*
 * Lists the jobs, runs one job or one child step in this process, or starts this program again for
 * each job wanted, depending on the first argument. The parent prints the names and a summary, and
 * learns from a child's exit code alone whether its job failed or missed a target.
 */
#include "Benchmark.h"

#include <Flow/Background.h>
#include <Flow/Dependencies.h>
#include <Storage/Files.h>
#include <Stylekit/WorkspaceTheme.h>

#include <QApplication>
#include <QProcess>

using namespace lumagrid;
using namespace lumagrid::bench;

namespace {

int runHere(int argc, char** argv, const std::function<void()>& work)
{
    const TemporaryFolder home;
    // Set before the application exists, so that whatever looks up these folders later finds the
    // temporary one.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, home.path().toLocal8Bit());
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WorkspaceTheme::install();

    bool failed = false;
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "  FAILED: %s\n", error.what());
        failed = true;
    }
    resetDependencies(DependencyContext::live);
    // Workers must finish while the application and the temporary home still exist, as both go
    // when this function returns.
    waitForWorkers();
    return failed || hasMissedTarget();
}

QStringList jobsNamed(const QString& wanted)
{
    QStringList names;
    // The jobs named "wayland-" run on a Wayland desktop, and only there when none is named.
    const bool onWayland = qgetenv("XDG_SESSION_TYPE") == "wayland";
    // The name "capture" picks "capture" and "capture-area", but not "captured".
    for (const auto& [name, job] : Benchmark::all())
        if (wanted.isEmpty() ? name.startsWith("wayland-") == onWayland
                             : name == wanted || name.startsWith(wanted + '-'))
            names.append(name);
    return names;
}

int runEachInChild(int argc, char** argv, const QStringList& wanted)
{
    const QCoreApplication application(argc, argv);
    QStringList names;
    for (const QString& name : wanted) {
        // Every name is checked before the first job starts, so a typing error does not surface
        // after minutes of measuring.
        if (jobsNamed(name).isEmpty()) {
            std::fprintf(stderr, "There is no job “%s”; --list names them all.\n", qPrintable(name));
            return 2;
        }
        names += jobsNamed(name);
    }
    QStringList missed;
    for (const QString& name : std::as_const(names)) {
        std::puts(qPrintable(name));
        // A child that crashes or cannot be started gives a negative code and is listed as missed
        // too.
        if (QProcess::execute(QCoreApplication::applicationFilePath(), {"--job", name}) != 0)
            missed.append(name);
    }
    std::puts(missed.isEmpty() ? "Every target was met." : qPrintable("Missed or failed: " + missed.join(", ")));
    return !missed.isEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    // Buffered by line even when written to a file or pipe, so a job's name comes out before the
    // output of its child.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList arguments(argv + 1, argv + argc);
    const QString mode = arguments.value(0);
    if (mode == "--list") {
        QStringList names;
        for (const auto& [name, job] : Benchmark::all())
            names.append(name);
        return std::puts(qPrintable(names.join('\n'))) < 0;
    }
    // As the program does: its windows stay X11 windows under Wayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (mode == "--job")
        return runHere(argc, argv, [&] { Benchmark::all().at(arguments.value(1))(); });
    if (mode == "--step")
        return runHere(argc, argv, [&] {
            for (const double number : ChildStep::all().at(arguments.value(1))(arguments.mid(2)))
                std::puts(QByteArray::number(number, 'g', 12));
        });
    // An empty name stands for all jobs that suit the present desktop.
    return runEachInChild(argc, argv, arguments.isEmpty() ? QStringList{QString()} : arguments);
}
