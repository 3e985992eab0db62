/*
 * Times programs of the build from their launch until their window can be seen on the screen, and
 * counts how often the idle program wakes up. Windows are detected by the brightness of one pixel
 * near the centre of the screen, so nothing else bright may be there. The start with an empty
 * history is measured before the long history is written to the default data folder, and that
 * order must stay.
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Imaging/Png.h>
#include <Pixelkern/CaptureSession.h>
#include <Statehold/DataFolder.h>
#include <Storage/Files.h>
#include <Storage/Json.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

namespace lumagrid::bench {

namespace {

/// The desktop is black, and a new window opens at its centre.
bool showsWindow()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen->geometry().center();
    return qGray(screen->grabWindow(0, centre.x(), centre.y() + 12, 1, 1).toImage().pixel(0, 0)) > 8;
}

/// A program of the build, from its start to its painted window.
struct Started {
    QProcess process;
    double milliseconds;

    explicit Started(const QString& name)
    {
        // The window of the program before must be gone first, or its pixel would end the timing
        // at once.
        waitUntil([] { return !showsWindow(); });
        milliseconds = millisecondsOf([&] {
            process.start(QCoreApplication::applicationDirPath() + '/' + name, {});
            // The pixel is looked at with pauses of half a millisecond. If the constructor throws
            // after 30 seconds, the destructor below does not run, but the QProcess member is
            // still destroyed, and that kills the program.
            for (const QDeadlineTimer deadline(30'000); !showsWindow(); QThread::usleep(500))
                if (deadline.hasExpired())
                    throw Error(name + " showed no window.");
        });
    }
    ~Started()
    {
        process.terminate();
        process.waitForFinished();
    }

    double wakeUps() const
    {
        // The leading newline keeps the line nonvoluntary_ctxt_switches from matching.
        static const QRegularExpression line("\nvoluntary_ctxt_switches:\\s*(\\d+)");
        // Every thread has a status file of its own, and one that has ended by the time it is
        // opened is skipped. The counts run from the start of each thread, so only the difference
        // between two calls tells anything about a period.
        const QDir threads(QString("/proc/%1/task").arg(process.processId()));
        double sum = 0;
        for (const QString& thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFile status(threads.filePath(thread + "/status")); status.open(QIODevice::ReadOnly))
                sum += line.match(status.readAll()).captured(1).toDouble();
        return sum;
    }
};

double startTime(const QString& name)
{
    QList<double> times;
    // Each temporary Started is destroyed at the end of its statement, so one program has been
    // told to quit and waited for before the next starts. Of the 11 sorted times, index 5 is the
    // median.
    while (times.size() < 11)
        times.append(Started(name).milliseconds);
    std::ranges::sort(times);
    return times[times.size() / 2];
}

void writeHistory(int frames)
{
    const QString folder = DataFolder::defaultPath();
    // The picture is encoded once and linked under the name of every frame, which spares 10,000
    // encodings.
    writeFile(folder + "/frame.png", encodePNG(SampleScreen(0).pixels.scaled(3840, 2160), PngEffort::fast));
    CaptureSession session{.name = CaptureSession::tickshutter};
    for (int number = 1; number <= frames; ++number) {
        CaptureFrame frame{.title = QString("Screenshot %1").arg(number), .source = "Built-in Display"};
        frame.filename = uuidText(frame.id) + ".png";
        linkFile(folder + "/frame.png", frame.pathIn(folder));
        session.frames.append(frame);
    }
    writeFile(folder + "/sessions.json", json::encode(QList{session}));
}

const Benchmark start("start", [] {
    const Figure::Baseline bare{"a bare Qt window", startTime("lumagrid-bare-window")};
    const Figure::Baseline empty{"with an empty history", startTime("lumagrid")};
    writeHistory(10'000);
    const double full = startTime("lumagrid");
    report({.name = "Start with 10,000 frames", .value = full, .baseline = empty, .target = ratioAtMost(1.3)});
    report({.name = "Start with 10,000 frames", .value = full, .baseline = bare, .target = ratioAtMost(8)});

    const Started program("lumagrid");
    // Leaves the work that follows a start out of the count.
    idle(4);
    const double before = program.wakeUps();
    idle(5);
    report({.name = "Idle for 5 s", .value = program.wakeUps() - before, .unit = "wake-ups", .target = atMost(0)});
});

} // namespace
} // namespace lumagrid::bench
