/*
 * Checks what an export is made of and where it lands, using real image files in a temporary
 * workspace. Some tests call the client's prepare or previewPDF directly and look at the images;
 * others run a whole export through the store and read the files back. The batch tests go through
 * a separate client that writes several guides at once. Frames are named by single letters, and
 * the colour belonging to a letter tells which image ended up on a page.
 */
#include <Export/DocumentBatchExport.h>
#include <Export/DocumentRendering.h>
#include <Export/ExportClient.h>
#include <Export/ExportDestination.h>
#include <ExportTestSupport/LiveExport.h>
#include <Media/PDFReader.h>
#include <PaperoutTestSupport/PDFProbe.h>
#include <Stillout/Stillouter.h>
#include <Storage/Json.h>

#include <QScopeGuard>
#include <QThread>

using namespace lumagrid;

namespace {

struct Preparation : LiveExport {
    // Goes straight to the client, without the store, and waits for the result. The call to
    // value() throws if the preparation ends without one.
    PreparedExport prepare(const QString& format, const ExportSettings& settings = {}) const
    {
        return await(dependency<ExportClient>().prepare({}, named(format), *workspace.shared(), settings, "/out"))
            .value();
    }

    // Exports through the store and returns the workspace's error, or an empty string if there is
    // none. It also expects the folder to be empty, so a test must not put files there beforehand.
    QString errorOfExport(const QString& format = "PNG") const
    {
        exportAs(format, folder.filePath("out"));
        EXPECT_EQ(filesIn(folder.path()), QStringList());
        return workspace->error.value_or(QString());
    }

    void setExportFolder(const QString& path) const
    {
        workspace.edit([&](WorkspaceSnapshot& snapshot) { snapshot.preferences.exportPath = path; });
    }
};

using BatchExport = Preparation;

} // namespace

TEST_F(Preparation, ACaptureGivesItsSelectionWithCaptionsAndADocumentAllItsBarePages)
{
    const ExportSettings letter{.pdfOptions = {.paper = PaperoutOptions::Paper::letter}};
    workspace.addSession("Run", "ABC");
    select("CB");
    const PreparedExport gif = prepare("GIF");
    // The frames come in the order of the capture, not in the order of selection: "CB" gives "BC".
    EXPECT_EQ(Stillouter::titles(gif.frames).join(""), "BC");
    EXPECT_EQ(gif.images.at(1).pixels().pixelColor(0, 0), TestWorkspace::colorOf('C'));
    // The page itself is 40 high. Captions add 120 for a GIF but 44 for a PDF, and without
    // captions the height stays 40.
    EXPECT_EQ(gif.images.at(0).height(), 40 + 120);
    EXPECT_EQ(prepare("GIF", {.captions = false}).images.at(0).height(), 40);
    EXPECT_EQ(prepare("PDF").images.at(0).height(), 40 + 44);
    // The paper chosen in the settings is replaced for a capture, while a document below keeps its
    // Letter paper.
    EXPECT_EQ(prepare("PDF", letter).settings.pdfOptions, PaperoutOptions::capture());
    EXPECT_TRUE(prepare("ZIP").images.isEmpty());

    workspace.addDocument("Guide", "DE");
    // Nothing is selected, yet both pages of the document are prepared, and at their bare height
    // of 40.
    select("");
    EXPECT_EQ(prepare("ZIP").images.at(1).height(), 40);
    EXPECT_EQ(prepare("PDF", letter).settings, letter);
}

TEST_F(Preparation, WhatCannotBeExportedIsExplainedAndWritesNothing)
{
    EXPECT_EQ(errorOfExport(), "Capture at least one image before exporting.");
    workspace.addDocument("Blank", "");
    EXPECT_EQ(errorOfExport(), "An empty Document cannot be exported.");
    workspace.addSession("Run", "AB");
    select("");
    EXPECT_EQ(errorOfExport(), "Select at least one frame to export.");

    editPage('A', [](CaptureFrame& frame) { frame.crop = FrameCrop{.x = 2}; });
    select("AB");
    EXPECT_EQ(errorOfExport(), "Crop is outside the image.");

    // A keeps its bad crop, so only B is selected from here on.
    select("B");
    const QString path = workspace->fileURL(workspace.page('B'));
    const QString missing = "A source image is missing: " + workspace.page('B').filename;
    // The file still exists but lacks its last 40 bytes. An image that cannot be read completely
    // is reported in the same way as one that is gone.
    writeFile(path, readFile(path).chopped(40));
    EXPECT_EQ(errorOfExport("GIF"), missing);
    removeFile(path);
    EXPECT_EQ(failureOf([&] { prepare("PNG"); }), missing);
    EXPECT_EQ(errorOfExport("ZIP"), missing);
}

TEST_F(Preparation, TheExportFolderGetsNewNamesWithoutAPanel)
{
    workspace.addDocument(" Weekly: report/1\n", "A");
    setExportFolder(folder.filePath("new"));
    for (const char* format : {"PDF", "PDF", "PNG", "JPG"})
        exportAs(format);
    // The title is trimmed, and its colon and slash become hyphens. Images go into a folder
    // without a suffix, so the folder and the PDF of the same title do not collide; only the
    // second of each kind gets a 2.
    EXPECT_EQ(
        filesIn(folder.filePath("new")),
        QStringList({"Weekly- report-1", "Weekly- report-1 2", "Weekly- report-1 2.pdf", "Weekly- report-1.pdf"}));
    EXPECT_TRUE(desktop.shownPanels.isEmpty());

    EXPECT_EQ(ExportDestination::unique(folder.path(), " \n", "pdf"), folder.filePath("Lumagrid.pdf"));
    // The name ".." already exists in any folder as its parent, so it is treated as taken and gets
    // a number.
    EXPECT_EQ(ExportDestination::unique(folder.path(), "..", {}), folder.filePath(".. 2"));
    // 300 of these letters take 600 bytes in UTF-8, more than the 255 that common file systems
    // allow for a name. The name has to be shortened and still differ on the second round.
    for (int copy = 0; copy < 2; ++copy)
        writeFile(ExportDestination::unique(folder.path(), QString(300, u'ж'), "pdf"), "");
    // The two long names and the folder "new" from above.
    EXPECT_EQ(filesIn(folder.path()).size(), 3);
}

TEST_F(Preparation, TheWindowNeverWaitsForTheDisk)
{
    const QUuid run = workspace.addSession("Run", "C").id;
    const QUuid guide = workspace.addDocument("Guide", "AB").id;
    // Atomic, because the hook may be called from several threads at once.
    std::atomic<int> onWindowThread = 0;
    setFileOperationHook([&] {
        onWindowThread += QThread::currentThread() == qApp->thread();
        return 0;
    });
    // The hook refers to a local variable, so it must be removed before this test ends, even if an
    // exception is thrown.
    const auto unhook = qScopeGuard([] { setFileOperationHook(nullptr); });

    setExportFolder(folder.filePath("new/guides"));
    await(DocumentBatchExportClient::liveValue().exportPDFs(*workspace.shared(), {guide}, {}, {}));
    setExportFolder(folder.filePath("new/exports"));
    for (const char* format : {"PDF", "PNG", "ZIP", "GIF", "MP4"})
        exportAs(format);
    // Switches from the document to the capture, whose exports are prepared differently and must
    // keep off the window's thread as well.
    workspace.edit([&](WorkspaceSnapshot& snapshot) { snapshot.selectedSession = run; });
    select("C");
    for (const char* format : {"PDF", "ZIP"})
        exportAs(format);
    EXPECT_EQ(onWindowThread, 0);
    EXPECT_EQ(filesIn(folder.filePath("new/guides")).size(), 1);
    // Five exports of the document and two of the capture.
    EXPECT_EQ(filesIn(folder.filePath("new/exports")).size(), 7);
}

TEST_F(Preparation, WithoutAnExportFolderTheUserIsAsked)
{
    // The slash in the title must not lead out of the chosen folder, so the suggested name becomes
    // "..-Guide".
    workspace.addDocument("../Guide", "A");
    // No path has been chosen, which stands for a dismissed panel: the result is empty and no
    // error is left.
    EXPECT_EQ(exportAs("MP4"), "");
    EXPECT_EQ(desktop.shownPanels.last().name, "..-Guide.mp4");
    EXPECT_FALSE(workspace->error || workspace->exportInProgress);

    desktop.chosenPaths = {folder.filePath("Mine.gif")};
    EXPECT_EQ(exportAs("GIF"), folder.filePath("Mine.gif"));
    // For images the panel chooses a folder, and the export makes its own folder inside it.
    desktop.chosenPaths = {folder.path()};
    EXPECT_EQ(exportAs("PNG"), folder.filePath("..-Guide"));
    EXPECT_EQ(desktop.shownPanels.last().prompt, "Export images");
}

TEST_F(Preparation, ThePreviewRendersAPageAgainOnlyWhenItHasChanged)
{
    workspace.addDocument("Guide", "AB", {400, 300});
    const auto centreOfPage = [this](int page) {
        const ExportSettings settings{
            .pdfOptions = {.cover = false, .imageSize = PaperoutOptions::ImageSize::fitToPage}};
        const QByteArray pdf = await(dependency<ExportClient>().previewPDF(*workspace.shared(), settings, page));
        return PDFReader::fromBytes(pdf).render(page, {80, 60}).pixelColor(40, 30);
    };
    const QColor first = centreOfPage(0);
    // Only the file of A changes, not its frame, so page 0 must keep its earlier colour. The edit
    // of B changes the frame itself, and page 1 must be rendered again.
    copyFile(workspace->fileURL(workspace.page('B')), workspace->fileURL(workspace.page('A')));
    // The mark spans the full width and height of the image, so the centre turns black.
    editPage('B', [](CaptureFrame& frame) { frame.marks = {{.kind = Mark::Kind::redact, .width = 1, .height = 1}}; });
    EXPECT_EQ(centreOfPage(0), first);
    EXPECT_EQ(centreOfPage(1), QColor(Qt::black));
}

TEST_F(Preparation, ALongPreviewHoldsOnlyTheImagesAroundThePageBeingRead)
{
    const QString titles = "ABCDEFGHIJKLMNOP";
    workspace.addDocument("Guide", titles);
    // Index 0 is the cover, so page 1 belongs to the first title. The hue tells which image is
    // shown, and the saturation rules out white or grey paper without an image.
    const auto showsImage = [&](int page) {
        const QImage shown = PDFReader::fromBytes(store->pdfPreviewData.value()).render(page, {80, 60});
        return std::abs(shown.pixelColor(40, 30).hue() - TestWorkspace::colorOf(titles[page - 1]).hue()) < 5
            && shown.pixelColor(40, 30).saturation() > 100;
    };
    store.edit([](ExportFeature::State& state) {
        state.settings.pdfOptions.imageSize = PaperoutOptions::ImageSize::fitToPage;
        state.configurePDF = true;
    });
    store.finish();
    // The preview stands at the cover, too far from page 16 for its image to be included.
    EXPECT_FALSE(showsImage(16));
    for (int page = 1; page <= 16; ++page) {
        store.send(ExportFeature::NextPreviewPage{1});
        // Checked before finish(), so the image must already be in the data made for the previous
        // page. The call after it lets the preview for the next turn arrive.
        EXPECT_TRUE(showsImage(page)) << page;
        store.finish();
    }
    // Having moved to page 16, the preview has let go of the first image.
    EXPECT_FALSE(showsImage(1));
}

TEST_F(BatchExport, WritesAGuideForEachDocumentWithPagesAndRevealsThemTogether)
{
    // A capture, an empty document and an unknown id: none of them can become a guide.
    const QList<QUuid> skipped{workspace.addSession("Run", "A").id, workspace.addDocument("Blank", "").id,
                               QUuid::createUuid()};
    const QList<QUuid> guides{workspace.addDocument("Guide", "B").id, workspace.addDocument("Guide", "CD").id};
    const auto run = [this](const QList<QUuid>& ids) {
        return await(DocumentBatchExportClient::liveValue().exportPDFs(*workspace.shared(), ids, {.cover = false}, {}));
    };
    // Without an export folder the panel is shown, and as nothing is chosen there, the batch gives
    // no folder.
    EXPECT_FALSE(run(guides));
    EXPECT_EQ(desktop.shownPanels.last().prompt, "Export PDFs");

    const QString target = folder.filePath("new");
    setExportFolder(target);
    EXPECT_EQ(failureOf([&] { run(skipped); }), "Empty Documents cannot be exported.");
    // Ids that cannot be exported are an error only when nothing else is left. Mixed with real
    // guides they are passed over, and the two equal titles get different names.
    EXPECT_EQ(run(skipped + guides), target);
    EXPECT_EQ(desktop.revealed, (QList<QStringList>{{target + "/Guide.pdf", target + "/Guide 2.pdf"}}));

    // The current document is the one added last, "CD", which is also the second guide. Its page
    // in the batch must look the same as in a PDF made directly.
    writeFile(folder.filePath("same.pdf"),
              await(DocumentRendering::pdf(*workspace->current(), *workspace.shared(), {.cover = false})));
    EXPECT_TRUE(PDFProbe(target + "/Guide 2.pdf").rendered(1) == PDFProbe(folder.filePath("same.pdf")).rendered(1));

    removeFile(workspace->fileURL(workspace.page('D')));
    EXPECT_EQ(failureOf([&] { run(guides); }), "A source image is missing: " + workspace.page('D').filename);
    // The first guide was written as "Guide 3.pdf" before the second failed for its missing image,
    // and it stays.
    EXPECT_EQ(filesIn(target), QStringList({"Guide 2.pdf", "Guide 3.pdf", "Guide.pdf"}));
}

TEST_F(Preparation, ADocumentGoesOutWholeUnderItsTitlesWithItsEditsDrawnIn)
{
    workspace.addDocument("Guide", "ABC");
    editPage('C', [](CaptureFrame& frame) {
        frame.marks.append(Mark());
        frame.framing = PageFraming();
    });
    select("");
    const QString archive = exportAs("ZIP", folder.filePath("a.zip"));
    EXPECT_EQ(archive, folder.filePath("a.zip"));
    EXPECT_EQ(std::pair(store->progress.completed, store->progress.total), std::pair(qint64(3), qint64(3)));
    const auto pages = json::decode<CaptureSession>(outputOf("unzip", {"-p", archive, "*/document.json"})).frames;
    ASSERT_EQ(pages.size(), 3);
    // The edits are drawn into the archived image, so the archived description must not list them
    // again.
    EXPECT_TRUE(pages[2].marks.isEmpty() && !pages[2].framing);
    EXPECT_EQ(QImage::fromData(outputOf("unzip", {"-p", archive, "*/" + pages[2].filename})).size(),
              QImage(workspace->fileURL(workspace.page('C'))).size());

    desktop.chosenPaths = {folder.path()};
    const QString images = exportAs("JPG");
    EXPECT_EQ(images, folder.filePath("Guide"));
    EXPECT_EQ(filesIn(images), QStringList({"01 A.jpg", "02 B.jpg", "03 C.jpg"}));
    // The test looks within the first 8 bytes rather than at the very start, because in an MP4
    // "ftyp" follows a length of 4 bytes.
    for (const auto& [format, start] : {std::pair{"PDF", "%PDF"}, {"GIF", "GIF89a"}, {"MP4", "ftyp"}})
        EXPECT_TRUE(readFile(exportAs(format, folder.filePath(format))).first(8).contains(start)) << format;
}
