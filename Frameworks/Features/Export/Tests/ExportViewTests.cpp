#include <Export/ExportClient.h>
#include <Export/ExportMenu.h>
#include <Export/PaperoutPreview.h>
#include <ExportTestSupport/LiveExport.h>
#include <PaperoutTestSupport/PDFProbe.h>
#include <Testing/Forms.h>
#include <Testing/Widgets.h>

#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace lumagrid;

namespace {

using ExportViews = LiveExport;

// A control that cannot be found counts as not enabled.
bool isEnabled(const QString& name)
{
    const QWidget* control = findControl(name);
    return control && control->isEnabled();
}

} // namespace

TEST_F(ExportViews, TheQuickFormShowsProgressAndCancels)
{
    workspace.addSession("Run", "AB");
    select("");
    ExportMenu menu(store, true);
    menu.show();
    EXPECT_FALSE(isEnabled("Images"));

    select("AB");
    store.edit([](auto&) {});
    // Left open until the test resolves it, so the state between the request and the chosen path
    // can be observed.
    const Promise<std::optional<QString>> panel;
    dependency<ExportClient>().destination = [&](auto...) { return panel.wait(); };
    // The preparation does not end, which holds the progress at 0/2 until Cancel is pressed.
    dependency<ExportClient>().prepare = [](auto...) { return Promise<std::optional<PreparedExport>>().wait(); };
    press("Images");
    // While the panel asks where it goes, nothing is being made.
    EXPECT_TRUE(findControl("Images") && !findControl("Creating Images..."));
    EXPECT_FALSE(isEnabled("ZIP"));
    panel.resolve(folder.filePath("out"));
    EXPECT_TRUE(eventually([] { return findControl("Creating Images...") && findControl("Processing PNG... 0/2"); }));
    press("Cancel");
    EXPECT_TRUE(isEnabled("Images"));
    EXPECT_FALSE(findControl("Cancel"));
}

TEST_F(ExportViews, TheMenuEditsTheSettingsAndAsksOnceBeforeExportingOriginals)
{
    workspace.addSession("Run", "A");
    editPage('A', [](CaptureFrame& frame) { frame.marks.append(Mark()); });
    select("A");
    // Both menus observe one store, so the request for originals reaches both.
    ExportMenu quick(store, true), menu(store, false);
    quick.show();
    menu.show();
    choose("Export captures", {"Include page titles and descriptions"});
    choose("Export captures", {"JPEG / WebP quality", "50%"});
    choose("Export captures", {"Video frames per second", "60 fps"});
    choose("Export captures", {"GIF frame delay", "0.25 seconds"});
    choose("Export captures", {"Video quality", "Low"});
    EXPECT_EQ(
        store->settings,
        (ExportSettings{.quality = 50, .fps = 60, .gifFrameDelay = 0.25, .captions = false, .videoQuality = "Low"}));

    desktop.chosenPaths = {folder.filePath("a.zip")};
    choose("Export captures", {"Export ZIP · original unedited files"});
    // Counted over both menus together: only one of them may open the question.
    EXPECT_EQ(quick.findChildren<QDialog*>().size() + menu.findChildren<QDialog*>().size(), 1);
    press("Cancel");
    // A path is ready to be chosen, but refusing the question must end the request before the
    // panel opens.
    EXPECT_TRUE(desktop.shownPanels.isEmpty());
    press("ZIP");
    press("Export original files");
    store.finish();
    EXPECT_EQ(filesIn(folder.path()), QStringList{"a.zip"});

    workspace.addSession("Other", "B");
    select("A");
    store.edit([](auto&) {});
    EXPECT_TRUE(isEnabled("ZIP"));
    EXPECT_FALSE(isEnabled("Export captures"));
}

TEST_F(ExportViews, TheSheetPreviewsAndExportsWhatItsControlsSay)
{
    workspace.addDocument("Guide", "AB");
    QWidget window;
    PaperoutPreview::attach(&window, store);
    window.show();
    store.edit([](ExportFeature::State& state) { state.configurePDF = true; });
    // No preview has arrived yet, so the count is still 0.
    EXPECT_TRUE(findControl("1 / 0"));
    store.finish();
    // A cover and two steps make three pages.
    EXPECT_TRUE(findControl("Cover") && findControl("1 / 3"));
    EXPECT_FALSE(isEnabled("Previous page"));
    EXPECT_TRUE(qobject_cast<QPushButton*>(QApplication::activeModalWidget()->focusWidget())->isDefault());
    const QSize sheet = QApplication::activeModalWidget()->size();
    // Bounding the size by the screen leaves it unchanged only if the sheet fits in both
    // directions.
    EXPECT_EQ(sheet.boundedTo(window.screen()->availableSize()), sheet);

    // Moves to index 1, which is Step 1 while the cover exists. Once the cover is switched off
    // below, the same index is Step 2, the last of two pages.
    press("Next page");
    for (const char* control : {"Portrait", "Cover page", "Step numbers", "Page numbers"})
        press(control);
    choose("Paper size", {"Letter"});
    choose("Descriptions", {"Hidden"});
    choose("Image size", {"Fit to page"});
    choose("Image quality", {"Small file"});
    store.finish();
    using Options = PaperoutOptions;
    EXPECT_EQ(store->settings.pdfOptions,
              (Options{Options::Paper::letter, false, false, false, false, 36, Options::Descriptions::hidden,
                       Options::ImageSize::fitToPage, Options::ImageQuality::compact}));
    EXPECT_TRUE(findControl("Step 2") && findControl("2 / 2") && findControl("2 steps · Letter · Portrait"));
    EXPECT_FALSE(isEnabled("Next page"));

    desktop.chosenPaths = {folder.filePath("a.pdf")};
    // Return reaches the default button, which starts the export.
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    store.finish();
    // Letter paper is 8.5 by 11 inches, and at 72 points to the inch that makes 612 by 792.
    EXPECT_EQ(PDFProbe(folder.filePath("a.pdf")).pages.at(1).size, QSizeF(612, 792));
    // The successful export has closed the sheet.
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(ExportViews, TheSheetOfAnEmptyDocumentOnlyCloses)
{
    workspace.addDocument("Blank", "");
    QWidget window;
    PaperoutPreview::attach(&window, store);
    window.show();
    store.edit([](ExportFeature::State& state) { state.configurePDF = true; });
    store.finish();
    EXPECT_TRUE(findControl("An empty Document cannot be exported."));
    // With no steps the default button is disabled, so Return sends nothing. Escape still closes
    // the sheet by clearing configurePDF.
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    EXPECT_TRUE(store.received<ExportFeature::StartExport>().empty());
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
    EXPECT_FALSE(store->configurePDF);
}
