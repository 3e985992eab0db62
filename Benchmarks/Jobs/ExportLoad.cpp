#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Export/ExportClient.h>
#include <Export/PaperoutPreview.h>
#include <Storage/Files.h>

#include <numeric>

namespace lumagrid::bench {

namespace {

/// The export feature on a session of the frame files in `root`, all selected, each with a title and a few marks
/// unless they are bare "screenshots", as an interval run leaves them. The frames share their texts and marks, so
/// that what grows with their number is the export's and not the session's.
StoreOf<ExportFeature> exportStore(const QString& root, int frames, const QString& kind)
{
    const bool bare = kind == "screenshots";
    const QString title = bare ? "" : "Open the settings", note = bare ? "" : "They are at the foot of the sidebar.";
    QList<Mark> marks{{.kind = Mark::Kind::arrow, .x = 0.1, .y = 0.1, .width = 0.2, .height = 0.2},
                      {.kind = Mark::Kind::blur, .x = 0.5, .y = 0.5, .width = 0.2, .height = 0.1}};
    if (bare)
        marks.clear();
    CaptureSession session{.name = "Sample", .isDocument = kind == "document"};
    for (const QString& file : QDir(root).entryList({"*.png"}).first(frames))
        session.frames.append({.filename = file, .title = title, .note = note, .marks = marks});
    const Shared workspace(WorkspaceSnapshot{
        .root = root, .sessions = {session}, .selectedSession = session.id, .exportSelection = session.frameIDs()});
    return {ExportFeature::State{workspace}, ExportFeature::reduce};
}

/// Exports the session of `root` once, and answers how long that took in milliseconds, and the longest stall of the
/// main thread meanwhile in `longestStall`. The stall meter's timer wakes the main thread every millisecond, which
/// hands the workers their next frames sooner (a searchable PDF took a tenth longer without it), so every export has
/// one.
double exportOnce(const QString& root, int frames, const QString& kind, const QString& format,
                  double* longestStall = nullptr)
{
    const auto store = exportStore(root, frames, kind);
    // No file manager is to open on a file that is about to go.
    dependency<ExportClient>().reveal = [](const QString&) {};
    const TemporaryFolder output;
    StallMeter stalls;
    const double time = millisecondsOf([&] {
        store.send(ExportFeature::StartExport{fromRawValue<ExportFormat>(format).value(), output.filePath("export")});
        waitUntil([&] { return !store->exporting(); }, 3600);
    });
    // Not what removing the session and its export takes.
    stalls.stop();
    if (store->error())
        throw Error(*store->error());
    if (longestStall)
        *longestStall = stalls.longest();
    return time;
}

const ChildStep exportStep("export", [](const QStringList& arguments) -> QList<double> {
    double stall = 0;
    const double time = exportOnce(arguments[0], arguments[1].toInt(), arguments[2], arguments[3], &stall);
    return {peakMemory(), stall, time};
});

/// The exports of a sequence, each as "kind:format". An export is timed in a process of its own just before its turn
/// and after each of its runs in the sequence, while the sequence waits, so that its runs alone and in the sequence
/// share the load of the machine. Each runs at least twice in a row, and one that takes less than a minute and a half
/// up to five times, as one run alone took up to a fifth more or less than the next. The waits change nothing that the
/// sequence holds: its idle threads end a second after their work either way. Answers, for each export, its peak, the
/// memory 3 s after it, the median of its runs, and the median, the fastest and the slowest of its runs alone.
const ChildStep sequenceStep("export-sequence", [](const QStringList& arguments) -> QList<double> {
    QList<double> figures{currentMemory()};
    for (const QString& export_ : arguments.mid(2)) {
        const QStringList parts = export_.split(':');
        const auto alone = [&] { return exportStep.run({arguments[0], arguments[1], parts[0], parts[1]})[2]; };
        QList<double> times, aloneTimes{alone()};
        double peak = 0, after = 0;
        while (times.size() < 2 || (times.size() < 5 && std::accumulate(times.begin(), times.end(), 0.0) < 90'000)) {
            resetPeakMemory();
            times.append(exportOnce(arguments[0], arguments[1].toInt(), parts[0], parts[1]));
            peak = std::max(peak, peakMemory());
            idle(3);
            after = currentMemory();
            aloneTimes.append(alone());
        }
        figures << peak << after << median(times) << median(aloneTimes) << std::ranges::min(aloneTimes)
                << std::ranges::max(aloneTimes) << double(aloneTimes.size());
    }
    return figures;
});

/// A long export needs no more memory than a short one, and never holds the window. The hard links of `sampleSession`
/// make 5,000 frames in no time; exporting them takes a minute or two, but text recognition and WebP would take most
/// of an hour, and stop at 500.
Benchmark loadOf(const QString& name, const QString& kind, ExportFormat format, int longest = 5000)
{
    return {"load-" + name, [=] {
                const TemporaryFolder root;
                sampleSession(root.path(), longest);
                double stall = 0;
                const auto peakWith = [&](int frames) {
                    const QList<double> figures =
                        exportStep.run({root.path(), QString::number(frames), kind, rawValue(format)});
                    stall = std::max(stall, figures[1]);
                    return figures[0];
                };
                const double few = peakWith(50);
                double many = peakWith(500);
                report({.name = "Peak memory, 500 frames", .value = many, .unit = "MB", .target = atMost(500)});
                if (longest > 500) {
                    many = peakWith(longest);
                    report({.name = QString("Peak memory, %1 frames").arg(QLocale(QLocale::English).toString(longest)),
                            .value = many,
                            .unit = "MB",
                            .target = atMost(500)});
                }
                report({.name = "Its growth",
                        .value = many,
                        .unit = "MB",
                        .baseline = {{"50 frames", few}},
                        .target = ratioAtMost(1.1)});
                report({.name = "Longest stall of the main thread", .value = stall, .target = atMost(16)});
            }};
}

const Benchmark loads[] = {
    loadOf("guide", "document", ExportFormat::pdf),        loadOf("searchable", "capture", ExportFormat::pdf, 500),
    loadOf("mp4", "capture", ExportFormat::mp4),           loadOf("mp4-screenshots", "screenshots", ExportFormat::mp4),
    loadOf("gif", "capture", ExportFormat::gif),           loadOf("zip", "capture", ExportFormat::zip),
    loadOf("document-zip", "document", ExportFormat::zip), loadOf("png", "capture", ExportFormat::png),
    loadOf("jpg", "capture", ExportFormat::jpg),           loadOf("webp", "capture", ExportFormat::webP, 500)};

/// One export after another in one process needs no more memory than each in a process of its own, gives back what
/// it took, and takes no longer than alone, as the medians of runs that share the load of the machine.
const Benchmark sequence("load-sequence", [] {
    struct Export {
        const char* name;
        QString kind;
        ExportFormat format;
    };
    const QList<Export> exports{{"searchable PDF", "capture", ExportFormat::pdf},
                                {"MP4", "capture", ExportFormat::mp4},
                                {"GIF", "capture", ExportFormat::gif},
                                {"guide PDF", "document", ExportFormat::pdf},
                                {"document ZIP", "document", ExportFormat::zip},
                                {"PNG pages", "capture", ExportFormat::png}};
    const TemporaryFolder root;
    sampleSession(root.path(), 500);
    QStringList arguments{root.path(), "500"};
    for (const Export& export_ : exports)
        arguments << export_.kind + ':' + rawValue(export_.format);
    const QList<double> figures = sequenceStep.run(arguments);

    const double before = figures[0];
    for (qsizetype index = 0; index < exports.size(); ++index) {
        const Export& export_ = exports[index];
        const QList<double> its = figures.mid(1 + 7 * index, 7);
        const double peak = its[0], after = its[1], time = its[2], alone = its[3], fastest = its[4], slowest = its[5];
        const int runs = int(its[6]);
        report({.name = QString("Peak memory, 500 frames, %1").arg(export_.name),
                .value = peak,
                .unit = "MB",
                .target = atMost(500)});
        report({.name = QString("Memory 3 s after the %1").arg(export_.name),
                .value = after,
                .unit = "MB",
                .baseline = {{"before the first", before}},
                .target = differenceAtMost(50)});
        report({.name = QString("Exporting 500 frames, %1, median of %2").arg(export_.name).arg(runs - 1),
                .value = time,
                .baseline = {{QString("in a process of its own, median of %1").arg(runs), alone}},
                .target = ratioAtMost(1.05)});
        // How far the runs alone differ, which a ratio above within as much does not outweigh.
        report({.name = QString("Exporting 500 frames alone, %1, slowest of %2").arg(export_.name).arg(runs),
                .value = slowest,
                .baseline = {{"fastest", fastest}}});
    }
});

const Benchmark preview("pdf-preview", [] {
    const TemporaryFolder root;
    sampleSession(root.path(), 200);
    const auto store = exportStore(root.path(), 200, "document");
    QWidget window;
    PaperoutPreview::attach(&window, store);
    window.show();
    idle(0.3);

    StallMeter stalls;
    const auto measure = [&](const QString& name, const std::function<void(ExportFeature::State&)>& change) {
        const double time = millisecondsOf([&] {
            store.edit(change);
            waitUntil([&] { return store.isIdle(); });
        });
        report({.name = name, .value = time});
    };
    measure("Opening the sheet on 200 pages", [](auto& state) { state.configurePDF = true; });
    measure("Turning the paper", [](auto& state) { state.settings.pdfOptions.landscape = false; });
    report({.name = "Longest stall of the main thread", .value = stalls.longest(), .target = atMost(100)});
    report({.name = "Peak memory", .value = peakMemory(), .unit = "MB"});
});

} // namespace
} // namespace lumagrid::bench
