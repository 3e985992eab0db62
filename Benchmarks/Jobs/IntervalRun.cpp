/*
 * Measures runs that store frames with no interval between them: their speed against a loop of
 * scrot, their speed while the main window shows the results, and the growth of memory over a long
 * run.
 */
#include "Backdrop.h"
#include "Benchmark.h"
#include "Measuring.h"
#include "Runs.h"

#include <Shell/MainWindow.h>
#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceRuntime.h>

namespace lumagrid::bench {

namespace {

const Benchmark speed("run-speed", [] {
    constexpr int count = 100;
    const Backdrop backdrop;
    const TemporaryFolder folder;
    const double scrot =
        millisecondsOfShell(QString("for n in $(seq %1); do scrot $n.png; done").arg(count), folder.path());
    // Created after the scrot loop, so that only the program's own run counts towards the stall.
    StallMeter stalls;
    const double ours = millisecondsOf([] { runWithoutInterval(count); });
    // Milliseconds become a rate: 100 frames in 2,000 ms are 50 a second.
    report({.name = "Frames stored with interval 0",
            .value = count * 1000 / ours,
            .unit = "/s",
            .baseline = {{"a loop of scrot", count * 1000 / scrot}},
            .target = ratioAtLeast(2)});
    report({.name = "Longest stall of the main thread", .value = stalls.longest()});
});

const Benchmark results("run-results", [] {
    constexpr int count = 200;
    const Backdrop backdrop;
    const auto rate = [] { return count * 1000 / millisecondsOf([] { runWithoutInterval(count); }); };
    // Taken before the window exists, since the same lambda gives the second rate once the window
    // is showing.
    const double alone = rate();
    MainWindow window({AppFeature::State(dependency<WorkspaceClient>().load()), AppFeature::reduce}, [] {});
    window.resize(1400, 900);
    window.show();
    idle(1);
    report({.name = "Frames stored with the results showing",
            .value = rate(),
            .unit = "/s",
            .baseline = {{"without a window", alone}},
            .target = ratioAtLeast(0.8)});
});

const Benchmark memory("run-memory", [] {
    const Backdrop backdrop;
    double early = 0;
    // The callback notes the peak when the hundredth frame is stored. A peak can only rise, so an
    // early 200 MB allows at most 240 MB at the end.
    runWithoutInterval(2000, "None", [&](qsizetype stored) {
        if (stored == 100)
            early = peakMemory();
    });
    report({.name = "Peak memory after 2,000 frames",
            .value = peakMemory(),
            .unit = "MB",
            .baseline = {{"after 100", early}},
            .target = ratioAtMost(1.2)});
});

} // namespace
} // namespace lumagrid::bench
