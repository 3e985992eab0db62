/*
 * Quits the program in the middle of its work: interval, click and website runs, an import, and
 * exports. The Quit fixture stores a long document to export, and its quit() stops the program and
 * checks that no process is left and that the images on disk are exactly those the sessions list.
 * Each test must first wait for a sign that the work is under way, since quitting an idle program
 * would prove nothing.
 */
#include <AppTestSupport/RunningProgram.h>
#include <AppTestSupport/StoredHistory.h>
#include <BrowserTestSupport/BrowserProcesses.h>
#include <BrowserTestSupport/WebServer.h>
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Storage/Leftovers.h>

#include <QPdfWriter>

using namespace lumagrid;

namespace {

struct Quit : testing::Test {
    TemporaryFolder scratch;
    // Declared before the program, whose callback fills it during construction; the other way
    // round it would be written before it existed.
    std::optional<BrowserProcesses> leftovers;
    RunningProgram program{[this](const QString& folder) {
        // With 2000 pages an export is still running when the test asks to quit.
        StoredHistory(folder).addDocument("Manual", 2000);
        leftovers.emplace();
    }};

    CaptureSession newest() const { return program.sessions().first(); }

    /// Exports the manual as a PDF and asks to quit meanwhile; answers the folder that the export goes to.
    QString quitDuringTheManualsExport() const
    {
        program.click("Documents");
        program.clickAt(program.reach("Manual", "list item"), 1, 2);
        program.choose("More export formats", "PDF document");
        program.waitFor("Exporting…");
        program.choose("File", "Quit");
        return StoredHistory::exportFolder(program.dataFolder());
    }

    void waitForANewFrame() const
    {
        // "Manual" has frames from the start, so the newest session must be another one. It also
        // keeps the list from being empty, which newest() relies on.
        ASSERT_TRUE(eventually([this] { return newest().name != "Manual" && !newest().frames.isEmpty(); }, 60));
    }

    /// Quits, and expects no process, no temporary file, and exactly the listed images in the data folder.
    void quit()
    {
        program.stop();
        EXPECT_TRUE(eventually([this] { return leftovers->areGone(); }));
        QSet<QString> listed;
        for (const CaptureSession& session : program.sessions())
            for (const CaptureFrame& frame : session.frames)
                listed.insert(frame.filename);
        // Picks the files with at least four hyphens in their name, as the images have, and so
        // passes over others such as sessions.json. Comparing sets finds both an image that no
        // session lists and a listed one that is gone.
        const QStringList files = QDir(program.dataFolder()).entryList({"*-*-*-*-*"}, QDir::Files);
        EXPECT_EQ(QSet(files.begin(), files.end()), listed);
    }
};

} // namespace

TEST_F(Quit, DuringAnIntervalRun)
{
    // Far too many screenshots to finish, so it is the quitting that ends the run.
    program.fill("Number of screenshots", "5000");
    program.fill("Interval", "0.1");
    program.fill("Countdown", "0");
    program.click("Start Auto Capture", "push button");
    waitForANewFrame();
    quit();
    EXPECT_EQ(newest().outcome, CaptureOutcome::complete);
}

TEST_F(Quit, DuringAClickRun)
{
    useRealDesktop();
    OtherProgram form(OtherProgram::Kind::controls, {30, 60, 400, 300});
    program.click("Action Capture");
    program.click("Start Action Capture");
    program.waitFor("Recording clicks · switch to your target app");
    program.clickAt(form.place("Save").center().toPoint());
    waitForANewFrame();
    program.press("ctrl+shift+2");
    quit();
    EXPECT_TRUE(newest().originalCaptureID);
}

TEST_F(Quit, DuringAWebsiteRun)
{
    WebServer server;
    program.click("Website Capture");
    // The server keeps the request waiting, so the page is still loading when the program stops.
    program.fill("URL 1", server.hold("/").toString());
    program.click("Start Capture");
    ASSERT_TRUE(eventually([&] { return server.waitingCount() == 1; }, 60));
    // Makes sure there are processes to leave behind; otherwise the check in quit() would pass
    // without meaning anything.
    ASSERT_FALSE(leftovers->areGone());
    quit();
    EXPECT_EQ(newest().outcome, CaptureOutcome::cancelled);
}

TEST_F(Quit, DuringAnImportKeepsItsPagesAndWhatWasDoneMeanwhile)
{
    {
        // The block ends the painter and then the writer, which completes the file before qpdf
        // reads it.
        QPdfWriter page(scratch.filePath("Page.pdf"));
        const QPainter painter(&page);
    }
    // Repeats page 1 three thousand times, "1,1,1…", for a long import from a tiny file.
    outputOf("qpdf",
             {scratch.filePath("Page.pdf"), "--pages", ".", QStringList(3000, "1").join(','), "--",
              scratch.filePath("Book.pdf")});
    program.click("Documents");
    program.choose("Create Document from", "Images…");
    program.choosePath(scratch.filePath("Book.pdf"));
    waitForANewFrame();
    program.choose("File", "New Session");
    program.choose("File", "Quit");
    // The menu's Quit has to end the program by itself, before quit() stops it and checks what is
    // left.
    ASSERT_TRUE(eventually([this] { return !program.isRunning(); }, 60));
    quit();
    // The session made during the import is newer and comes first, which puts the imported
    // document at index 1.
    ASSERT_EQ(newest().name, "Untitled Session");
    EXPECT_FALSE(program.sessions().at(1).frames.isEmpty());
}

TEST_F(Quit, DuringAnExportAsksFirstAndLetsItFinish)
{
    const QString exports = quitDuringTheManualsExport();
    program.waitFor("Quitting now cancels the export and leaves no unfinished file.");
    // Escape declines to quit, so the export goes on to its end.
    program.press("Escape");
    program.waitUntilGone("Export in progress");
    EXPECT_TRUE(eventually([&] { return filesIn(exports) == QStringList{"Manual.pdf"}; }, 120));
    quit();
}

TEST_F(Quit, TheQuestionDuringAnExportGoesOnceTheExportIsThrough)
{
    const QString exports = quitDuringTheManualsExport();
    program.waitFor("Export in progress");
    // The question stays unanswered here; it has to vanish by itself and must not take the program
    // with it.
    ASSERT_TRUE(eventually([&] { return filesIn(exports) == QStringList{"Manual.pdf"}; }, 120));
    program.waitUntilGone("Export in progress");
    EXPECT_TRUE(program.isRunning());
    quit();
}

// Joins the helpers of Quit to a parameter, the name of an entry in the menu of export formats.
struct QuitDuringAnExport : Quit, testing::WithParamInterface<const char*> {};

TEST_P(QuitDuringAnExport, LeavesNothingOfIt)
{
    const QString exports = StoredHistory::exportFolder(program.dataFolder());
    program.click("Documents");
    program.clickAt(program.reach("Manual", "list item"), 1, 2);
    program.choose("More export formats", GetParam());
    program.waitFor("Exporting…");
    // Nothing has the export's name until it is whole: a file has no name, a folder of images waits in a hidden one.
    const QStringList during = filesIn(exports);
    EXPECT_TRUE(during.isEmpty()
                || (QString(GetParam()) == "WebP pages" && during.size() == 1 && Leftovers::isTemporaryName(during[0])))
        << qPrintable(during.join(' '));
    // Stops the program directly instead of choosing Quit in the menu, so the test answers no
    // question.
    quit();
    EXPECT_EQ(filesIn(exports), QStringList());
}

// These must match the menu's entries word for word, and the test compares "WebP pages" as well.
INSTANTIATE_TEST_SUITE_P(Formats, QuitDuringAnExport, testing::Values("PDF document", "WebP pages", "ZIP package"));
