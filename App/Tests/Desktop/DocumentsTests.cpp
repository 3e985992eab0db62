/*
 * Drives the running program through its document library: documents are made blank, from images,
 * from the history and from a new capture, then renamed, searched, exported and deleted. A test
 * hands RunningProgram a callback that fills the data folder, works the window by the names of its
 * controls, and reads the outcome back through sessions() and the files in the folders. As the
 * program works in a process of its own, a wait for something visible has to come before a step
 * that depends on it.
 */
#include <AppTestSupport/RunningProgram.h>
#include <AppTestSupport/StoredHistory.h>

#include <QDir>
#include <QImage>
#include <QUrl>

using namespace lumagrid;

namespace {

QStringList titlesOf(const CaptureSession& document)
{
    QStringList titles;
    for (const CaptureFrame& page : document.frames)
        titles.append(page.title);
    return titles;
}

/// Waits for the editor, goes back to the library and answers the newest document.
CaptureSession leaveEditor(const RunningProgram& program)
{
    program.click("Back to Documents");
    program.waitFor("New Document");
    const QList<CaptureSession> sessions = program.sessions();
    // Ordinary captures may stand before the document, so the first session marked as one is
    // taken. That is the newest only as long as sessions() lists the newest first.
    const auto newest = std::ranges::find(sessions, std::optional(true), &CaptureSession::isDocument);
    return newest == sessions.end() ? CaptureSession() : *newest;
}

} // namespace

TEST(Documents, AreMadeBlankFromImagesAndFromTheHistory)
{
    // A capture but no document, so the library starts with "No documents yet". Its frames are
    // titled "Mail 1" to "Mail 3".
    RunningProgram program([](const QString& folder) { StoredHistory(folder).add("Mail", 3); });
    program.click("Documents");
    program.waitFor("No documents yet");
    program.click("New Document");
    const CaptureSession blank = leaveEditor(program);
    EXPECT_EQ(blank.name, "Untitled Document");
    EXPECT_TRUE(blank.frames.isEmpty());

    const TemporaryFolder pictures;
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(pictures.filePath("meadow.jpg")));
    program.choose("Create Document from", "Images…");
    program.choosePath(pictures.filePath("meadow.jpg"));
    const CaptureSession imported = leaveEditor(program);
    // Fatal, as the next line indexes the first frame.
    ASSERT_EQ(titlesOf(imported), QStringList{"meadow"});
    EXPECT_EQ(QImage(imported.frames[0].pathIn(program.dataFolder())).size(), photo.size());

    program.choose("Create Document from", "Capture History…");
    for (const char* name : {"Show Frames", "Mail 3", "Mail 1", "Add selected Frames"})
        program.click(name);
    // Pages follow the order of the clicks, 3 before 1, not that of the capture.
    EXPECT_EQ(titlesOf(leaveEditor(program)), QStringList({"Mail 3", "Mail 1"}));
}

TEST(Documents, OneMadeForANewCaptureReceivesItsFrames)
{
    RunningProgram program;
    program.click("Documents");
    program.choose("Create Document from", "New capture…");
    program.click("Auto Capture", "menu item");
    program.fill("Number of screenshots", "2");
    program.fill("Countdown", "0");
    program.click("Start Auto Capture");
    const CaptureSession document = leaveEditor(program);
    EXPECT_EQ(document.name, "Untitled Document");
    EXPECT_EQ(document.frames.size(), 2);
}

TEST(Documents, AreRenamedSearchedExportedAndDeleted)
{
    // The page counts matter below: "guide" will match three documents with 2 + 1 + 0 = 3
    // screenshots, and only two of them have a page to export.
    RunningProgram program([](const QString& folder) {
        StoredHistory history(folder);
        history.addDocument("Draft", 2);
        history.addDocument("Printer guide", 1);
        history.addDocument("Empty guide", 0);
        history.addDocument("Notes", 1);
    });
    program.click("Documents");
    program.clickAt(program.reach("Draft"), 3);
    program.click("Rename…");
    // Typed keys go to whatever has the focus, so the title field must have it first.
    EXPECT_TRUE(eventually([&] { return program.waitFor("Title", "text").focused; }));
    program.type("Mail guide");
    program.press("Return");
    program.waitFor("Mail guide");

    program.fill("Search documents", "GUIDE");
    // Until the filter has worked, "Select all" could take in "Notes" as well.
    program.waitUntilGone("Notes");
    program.click("Select all");
    program.click("Export PDF");
    const QString exports = StoredHistory::exportFolder(program.dataFolder());
    ASSERT_TRUE(
        eventually([&] { return filesIn(exports) == QStringList({"Mail guide.pdf", "Printer guide.pdf"}); }, 60));
    // Renaming changed the document's name only; its pages keep the titles they were stored with.
    EXPECT_TRUE(outputOf("pdftotext", {exports + "/Mail guide.pdf", "-"}).contains("Draft 2"));
    // Shown where they are, which a person's file manager answers by taking the keys.
    const QString shown = QUrl::fromLocalFile(QDir::cleanPath(exports)).toString();
    EXPECT_TRUE(eventually([&] { return program.opened() == QStringList{shown}; }));

    // By the keys, as the list's own "Delete" stands beside the question's.
    const auto answer = [&](const char* key) {
        ASSERT_TRUE(eventually([&] { return program.waitFor("Cancel", "push button").focused; }));
        if (QString(key) == "space") {
            // The question opens with the focus on "Cancel"; one Tab moves it to "Delete", which
            // space then presses. A failed check leaves only this lambda, not the test.
            program.press("Tab");
            ASSERT_TRUE(eventually([&] {
                return std::ranges::any_of(program.items(), [](const AccessibleItem& item) {
                    return item.focused && item.name == "Delete" && item.role == "push button";
                });
            }));
        }
        program.press(key);
    };
    program.click("Delete");
    program.waitFor("Delete 3 documents?");
    program.waitFor("Their 3 screenshots are deleted.");
    answer("Escape");
    program.waitUntilGone("Delete 3 documents?");
    EXPECT_EQ(program.sessions().size(), 4);
    program.click("Delete");
    answer("space");
    program.waitFor("No matching documents");
    program.fill("Search documents", "");
    // A menu opened before the window has the keys back would close at once.
    ASSERT_TRUE(eventually([&] { return program.waitFor("Search documents", "text").focused; }));
    program.choose("Document actions", "Export PDF…");
    program.waitFor("Cover*");
    program.press("Escape");
    program.waitUntilGone("Cover*");
    ASSERT_EQ(program.sessions().size(), 1);
    program.choose("Document actions", "Delete");
    program.waitFor("Its screenshot is deleted.");
    answer("space");
    program.waitFor("No documents yet");
    // The images may go later than the list entry, hence the wait.
    EXPECT_TRUE(eventually([&] { return filesIn(program.dataFolder()).filter(".png").isEmpty(); }));
}
