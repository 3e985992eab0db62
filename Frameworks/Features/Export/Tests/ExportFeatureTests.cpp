/*
 * Drives the export feature through its store while the five format writers are replaced by
 * scripted ones, so a test decides when an export reports progress, succeeds or fails. A test
 * usually calls startWriting, settles the promise `end`, and then calls expectIdle before it reads
 * the results. The cases cover errors, cancelling, competing exports, the question before
 * originals are exported, and the PDF preview. A second store on the same workspace stands for
 * another view.
 */
#include <Export/ExportClient.h>
#include <ExportTestSupport/LiveExport.h>
#include <Loopout/LoopoutFeature.h>
#include <Moviemint/MoviemintFeature.h>
#include <Packout/PackoutFeature.h>
#include <Paperout/PaperoutFeature.h>
#include <Stillout/StilloutFeature.h>
#include <Testing/FileFaults.h>

using namespace lumagrid;
using Feature = ExportFeature;

namespace {

/// The writers are played by the test.
struct ExportFlow : LiveExport {
    ExportFlow()
    {
        script<StilloutClient>("images");
        script<LoopoutClient>("gif");
        script<MoviemintClient>("mp4");
        script<PaperoutClient>("pdf");
        script<PackoutClient>("zip");
        workspace.addSession("Run", "ABC");
    }

    // Replaces the writer of one client. The fake notes that it was reached, keeps the progress
    // callback, and waits on a fresh promise, so that the settled promise of an earlier export
    // cannot end the next one at once. The name is captured by value because the lambda outlives
    // this call.
    template <class Client> void script(const QString& name)
    {
        dependency<Client>().write = [this, name](const PreparedExport&, const ExportProgress& progress) {
            writer = name;
            report = progress;
            end = {};
            return end.wait();
        };
    }

    void startWriting(const QString& format)
    {
        // Cleared first, or the wait below would be satisfied by the writer of an earlier export.
        writer.clear();
        store.send(Feature::StartExport{named(format), folder.filePath("out")});
        // A fatal assertion leaves just this helper; the calling test goes on.
        ASSERT_TRUE(eventually([this] { return !writer.isEmpty(); }));
    }

    void expectIdle() const
    {
        store.finish();
        // The end of an export has to show in three places: the feature's own state, the flag
        // shared through the workspace, and the progress.
        EXPECT_FALSE(store->exporting() || workspace->exportInProgress || store->progress.format);
    }

    QString writer;
    ExportProgress report;
    Promise<> end;
};

} // namespace

TEST_F(ExportFlow, EachFormatReachesItsWriterAndIsRevealed)
{
    const std::pair<const char*, const char*> cases[] = {{"PNG", "images"}, {"JPG", "images"}, {"WebP", "images"},
                                                         {"GIF", "gif"},    {"MP4", "mp4"},    {"PDF", "pdf"},
                                                         {"ZIP", "zip"}};
    for (const auto& [format, expected] : cases) {
        // Set anew in every round, so the last check of the loop shows that a successful export
        // closes the sheet whatever its format.
        store.edit([](Feature::State& state) { state.configurePDF = true; });
        startWriting(format);
        EXPECT_EQ(writer, expected);
        end.resolve();
        expectIdle();
        EXPECT_EQ(workspace->run.status, QString("Exported ") + format);
        EXPECT_EQ(workspace->lastExportURL, folder.filePath("out"));
        // Taking the list out leaves it empty, so the next round sees just its own reveal.
        EXPECT_EQ(std::exchange(desktop.revealed, {}), QList<QStringList>{{folder.filePath("out")}});
        EXPECT_FALSE(store->configurePDF);
    }
    for (const ExportFormatInfo& row : exportFormats)
        EXPECT_EQ(rawValue(row.format), row.name);
    EXPECT_FALSE(fromRawValue<ExportFormat>("jpg"));
}

TEST_F(ExportFlow, ProgressOnlyRisesAndAFailureBecomesTheError)
{
    select("AC");
    startWriting("GIF");
    // Two frames are selected, so the total is 2. A report of -1 shows 0, a report of 0 after 1
    // stays at 1, and 9 is cut to 2.
    for (const auto& [count, shown] : {std::pair{-1, 0}, {1, 1}, {0, 1}, {9, 2}}) {
        report(count);
        EXPECT_EQ(store->progress, ExportProgressState(ExportFormat::gif, shown, 2));
    }
    end.reject(std::make_exception_ptr(Error("The disk is full.")));
    expectIdle();
    EXPECT_EQ(workspace->error, "The disk is full.");
    EXPECT_TRUE(desktop.revealed.isEmpty());
}

TEST_F(ExportFlow, AFolderThatRefusesTheExportIsNamedAndOfferedForChange)
{
    const QString locked = folder.filePath("Locked");
    createFolder(locked);
    writer.clear();
    store.send(Feature::StartExport{ExportFormat::pdf, locked + "/Run.pdf"});
    ASSERT_TRUE(eventually([this] { return !writer.isEmpty(); }));
    {
        // The scope covers both the rejection and its handling, so the folder still refuses files
        // while the failure is being examined.
        const ReadOnlyFolder readOnly(locked);
        end.reject(std::make_exception_ptr(Error("Could not write “Run.pdf”: Permission denied.")));
        expectIdle();
    }
    EXPECT_EQ(workspace->error,
              QString("The export could not be saved in “%1”. Could not write “Run.pdf”: "
                      "Permission denied.")
                  .arg(locked));
    EXPECT_EQ(store->refusedFolder, locked);

    // A failure that is not the folder's says only what it is, and the next export forgets the folder.
    startWriting("GIF");
    // Checked while the new export is still running: starting is what clears the folder, not
    // finishing.
    EXPECT_EQ(store->refusedFolder, std::nullopt);
    end.reject(std::make_exception_ptr(Error("The disk is full.")));
    expectIdle();
    EXPECT_EQ(workspace->error, "The disk is full.");
    EXPECT_EQ(store->refusedFolder, std::nullopt);
}

TEST_F(ExportFlow, CancellingEndsThePreparationOrTheJobWithoutAnError)
{
    startWriting("MP4");
    // Read while the job runs, because the optional must hold a value here. The id is used below
    // to play late answers of this export.
    const QUuid cancelled = *store->activeID;
    store.send(Feature::CancelExport{});
    expectIdle();
    EXPECT_EQ(store->mp4.status, ExportJobStatus::cancelled);

    // A destination that is never given holds the second export in its preparation.
    dependency<ExportClient>().destination = [](auto...) { return Promise<std::optional<QString>>().wait(); };
    store.send(Feature::RequestExport{ExportFormat::pdf});
    EXPECT_EQ(store->progress.format, std::nullopt);
    // These three messages carry the id of the cancelled export. They must neither end the current
    // one nor leave an error behind.
    store.send(Feature::Prepared{cancelled, std::nullopt});
    store.send(Feature::PreparationFailed{cancelled, "Old news."});
    store.send(Feature::MP4Job{ExportJob::Finished{cancelled, {ExportOutcome::Failure{"Old news."}}}});
    EXPECT_TRUE(store->exporting());
    store.send(Feature::CancelExport{});
    expectIdle();
    EXPECT_EQ(workspace->run.status, "Export cancelled");
    EXPECT_FALSE(workspace->error);
}

TEST_F(ExportFlow, ACancelWhileThisViewExportsNothingChangesNothing)
{
    // This store shares the workspace but has its own feature state, so it sees that an export is
    // in progress without owning it.
    const TestStore<Feature> other({workspace.shared()});
    other.send(Feature::CancelExport{});
    EXPECT_EQ(workspace->run.status, "Ready to capture");
    startWriting("PDF");
    other.send(Feature::CancelExport{});
    EXPECT_EQ(workspace->run.status, "Ready to capture");
    EXPECT_TRUE(workspace->exportInProgress);
    end.resolve();
    expectIdle();
    EXPECT_EQ(workspace->run.status, "Exported PDF");
}

TEST_F(ExportFlow, NothingStartsDuringARunOrAnotherExport)
{
    const TestStore<Feature> other({workspace.shared()});
    const auto expectRefused = [](const TestStore<Feature>& feature) {
        // Compared rather than expected to be empty, because the first store has an export running
        // whose id must survive the refusal.
        const auto before = feature->activeID;
        feature.send(Feature::RequestExport{ExportFormat::png});
        feature.send(Feature::StartExport{ExportFormat::png, "/nowhere"});
        EXPECT_EQ(feature->activeID, before);
        EXPECT_NE(feature->lastFormat, ExportFormat::png);
    };
    startWriting("PDF");
    expectRefused(store);
    expectRefused(other);
    end.resolve();
    expectIdle();
    // No export is active any more, so the refusal that follows is due to the run alone.
    workspace.edit([](WorkspaceSnapshot& snapshot) { snapshot.run.running = true; });
    expectRefused(other);
}

TEST_F(ExportFlow, OriginalsNeedConfirmingOnlyWhenASelectedFrameIsEdited)
{
    const auto asks = [this](const QString& format) {
        store.edit([](Feature::State& state) { state.confirmOriginalZIP = false; });
        // The store goes on collecting received actions, so only the growth in their number tells
        // whether this request started an export. A request must either start or ask, not both and
        // not neither.
        const size_t starts = store.received<Feature::StartExport>().size();
        store.send(Feature::RequestExport{named(format)});
        store.finish();
        EXPECT_EQ(store.received<Feature::StartExport>().size() == starts, store->confirmOriginalZIP);
        return store->confirmOriginalZIP;
    };
    // A gets a mark, B a crop and C just a framing. Framing alone does not count as an edit, so
    // "C" starts at once, while "AC" asks because of A.
    editPage('A', [](CaptureFrame& frame) { frame.marks.append(Mark()); });
    editPage('B', [](CaptureFrame& frame) { frame.crop = FrameCrop(); });
    editPage('C', [](CaptureFrame& frame) { frame.framing = PageFraming(); });
    for (const auto& [titles, expected] : {std::pair{"C", false}, {"AC", true}, {"B", true}}) {
        select(titles);
        EXPECT_EQ(asks("ZIP"), expected) << titles;
        EXPECT_FALSE(asks("PNG"));
    }
    // The page of a document is marked too, yet its ZIP starts without the question.
    workspace.addDocument("Guide", "D");
    editPage('D', [](CaptureFrame& frame) { frame.marks.append(Mark()); });
    select("D");
    EXPECT_FALSE(asks("ZIP"));
}

TEST_F(ExportFlow, ThePreviewFollowsTheOptionsAndKeepsItsPageWithinTheDocument)
{
    select("A");
    store.edit([](Feature::State& state) { state.settings = {.quality = 50, .captions = false}; });
    // With the sheet closed, a change of settings requests no preview.
    EXPECT_FALSE(store->previewRequestID);
    store.edit([](Feature::State& state) { state.configurePDF = true; });
    store.finish();
    // A cover and three frames make four pages, although only A is selected.
    EXPECT_EQ(store->pdfPageCount, 4);
    // From page 0, a step of -1 stays at 0, 1 leads to 1, and 9 stops at the last index, 3.
    for (const auto& [delta, page] : {std::pair{-1, 0}, {1, 1}, {9, 3}}) {
        store.send(Feature::NextPreviewPage{delta});
        EXPECT_EQ(store->previewPage, page);
    }

    const QUuid superseded = *store->previewRequestID;
    // Without the cover three pages are left, so the index moves from 3 to 2. The late answers to
    // the earlier request must not change it.
    store.edit([](Feature::State& state) { state.settings.pdfOptions.cover = false; });
    store.finish();
    store.send(Feature::PDFPreviewFailed{superseded, "Old news."});
    store.send(Feature::PDFPreviewResponse{superseded, {}});
    EXPECT_EQ(store->previewPage, 2);

    store.send(Feature::ResetPDF{});
    store.finish();
    // The quality of 50 survives the reset, while the captions and the PDF options return to their
    // defaults.
    EXPECT_EQ(store->settings, ExportSettings{.quality = 50});
    EXPECT_EQ(store->pdfPageCount, 4);
    auto& previewPDF = dependency<ExportClient>().previewPDF;
    // Swaps in data that is no PDF and keeps the real function, which is put back for the last
    // part.
    const auto live = std::exchange(previewPDF, [](auto...) { return ready(QByteArray("No PDF")); });
    store.send(Feature::RefreshPDF{});
    store.finish();
    EXPECT_EQ(store->previewPage, 0);

    previewPDF = live;
    workspace.addDocument("Blank", "");
    store.send(Feature::RefreshPDF{});
    store.finish();
    EXPECT_EQ(store->message, "An empty Document cannot be exported.");
    // A failed preview is reported in the sheet's own message, not as an error of the workspace.
    EXPECT_FALSE(store->pdfPreviewData || workspace->error);
}
