#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Export/ExportClient.h>
#include <Export/PaperoutPreview.h>
#include <Storage/Files.h>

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

const ChildStep exportStep("export", [](const QStringList& arguments) -> QList<double> {
    const auto store = exportStore(arguments[0], arguments[1].toInt(), arguments[2]);
    // No file manager is to open on a file that is about to go.
    dependency<ExportClient>().reveal = [](const QString&) {};
    const TemporaryFolder output;
    StallMeter stalls;
    store.send(ExportFeature::StartExport{fromRawValue<ExportFormat>(arguments[3]).value(), output.filePath("export")});
    waitUntil([&] { return !store->exporting(); }, 3600);
    if (store->error())
        throw Error(*store->error());
    return {peakMemory(), stalls.longest()};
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
