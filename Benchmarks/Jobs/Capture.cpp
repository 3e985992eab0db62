/*
 * Measures two costs of capturing: the time from a screenshot to a PNG file, against scrot, and
 * the processor time used while a run waits for clicks. Both keep a window of this process open
 * while they measure it, so leaving that window out is part of the cost.
 */
#include "Backdrop.h"
#include "Benchmark.h"
#include "Measuring.h"

#include <Lensbase/ImageEncoding.h>
#include <Statehold/WorkspaceRuntime.h>

#include <QWidget>

namespace lumagrid::bench {

namespace {

/// A window of ours over the middle of the display, which every screenshot has to leave out.
struct OwnWindow : QWidget {
    OwnWindow()
    {
        setGeometry(400, 200, 1100, 700);
        show();
        idle(0.5);
    }
};

const Benchmark screenshot("capture", [] {
    constexpr int runs = 15;
    const TemporaryFolder folder;
    CaptureEngine engine;
    const auto toFile = [&] {
        const Image image = await(engine.screenshot());
        writeFile(folder.filePath("ours.png"),
                  ImageEncoding::encode(image, Netprefs::Format::png, 100, PngEffort::fast));
    };
    int number = 0;
    for (const char* kind : {"text", "dark screen", "photograph"}) {
        const Backdrop backdrop(number++);
        // Timed before our window opens. The window closes at the end of each turn, so the next
        // scrot run does not have it on the display either.
        const double scrot = millisecondsOfShell("scrot --overwrite theirs.png", folder.path(), runs);
        const OwnWindow window;
        report({.name = QString("1080p display to a PNG file, %1").arg(kind),
                .value = millisecondsOf(toFile, runs),
                .baseline = {{"scrot", scrot}},
                .target = ratioAtMost(0.5)});
    }
});

const Benchmark idleClickRun("run-clicks-idle", [] {
    const Backdrop backdrop;
    const OwnWindow window;
    WorkspaceRuntime& runtime = WorkspaceRuntime::shared();
    WorkspaceSnapshot settings = runtime.snapshot();
    settings.tickshutter.countdown = 0;
    await(runtime.execute(WorkspaceCommand::StartCapture{true}, settings));
    // Starting the run is not part of the measure, which begins once the status shows that it is
    // listening.
    waitUntil([&] { return runtime.repository().status->startsWith("Recording clicks"); });

    const std::clock_t before = std::clock();
    const double elapsed = millisecondsOf([] { idle(10); });
    // std::clock() adds up the processor time of all threads: 0.5 s of it in 10 s is 5%, and
    // several busy threads could pass 100%.
    const double busy = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
    // A paused run would be idle for the wrong reason and give a flattering figure.
    if (runtime.repository().paused)
        throw Error(*runtime.repository().status);
    report({.name = "Share of one core while waiting for clicks",
            .value = 100 * busy / elapsed,
            .unit = "%",
            .target = atMost(10)});
});

} // namespace
} // namespace lumagrid::bench
