/*
 * Checks the results of a capture run and the history of sessions through the running program.
 * Histories are written to the data folder by StoredHistory, with as many frames or sessions as a
 * test needs to catch an export halfway or to fill several pages. Exports are then judged from
 * outside, by unzip and ffprobe, after exported() has waited for the file to appear.
 */
#include <AppTestSupport/RunningProgram.h>
#include <AppTestSupport/StoredHistory.h>

using namespace lumagrid;

namespace {

/// Waits for that file in the export folder, and answers its path.
QString exported(const RunningProgram& program, const QString& name)
{
    const QString path = StoredHistory::exportFolder(program.dataFolder()) + '/' + name;
    // Callers open the file at once, so this relies on a file getting its final name only when it
    // is complete.
    EXPECT_TRUE(eventually([&] { return QFile::exists(path); }, 60)) << qPrintable(name);
    return path;
}

int frameCountOf(const QString& animation)
{
    // Has ffprobe decode the animation and count its frames rather than trust the header. An
    // output that is no number becomes 0, which fails the comparison.
    return outputOf(
               "ffprobe",
               {"-v", "error", "-count_frames", "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", animation})
        .trimmed()
        .toInt();
}

} // namespace

TEST(Results, TilesAppearDuringARunAndTheTickedOnesAreExported)
{
    // Braces, as StoredHistory(folder); would declare a variable called folder.
    RunningProgram program([](const QString& folder) { StoredHistory{folder}; });
    program.waitFor("No active capture session");
    // Far more than the test waits for, so the run is still going when the disabled export is
    // checked.
    program.fill("Number of screenshots", "1000");
    program.fill("Countdown", "0");
    program.click("Start Auto Capture");
    ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 3; }, 60));
    const QList<CaptureFrame> first = program.sessions().first().frames;
    EXPECT_TRUE(program.waitFor("Select " + first[2].title).checked);
    program.waitFor("Capturing");
    EXPECT_FALSE(program.waitFor("Export ZIP").enabled);
    program.click("Finish");

    program.waitFor("Capture complete");
    // New tiles arrive ticked, so with all of them ticked this clears the choice.
    program.click("Select all");
    program.waitFor("0 selected");
    // One frame is ticked by its tile and the other by its check box, which makes the two images
    // in the ZIP.
    program.click(first[0].title, "list item");
    program.click("Select " + first[2].title);
    program.click("Export ZIP");
    EXPECT_EQ(outputOf("unzip", {"-Z1", exported(program, program.sessions().first().name + ".zip")}).count(".png"), 2);
}

TEST(Results, AnExportShowsItsProgressAndIsCancelled)
{
    // So many large frames keep the export busy long enough to be cancelled.
    RunningProgram program([](const QString& folder) { StoredHistory(folder).add("Film", 4000, {1920, 1080}); });
    program.click("Select all");
    program.click("Export MP4");
    program.waitFor("Processing MP4... *");
    // Cancelled only after the count has left 0, when part of the film has been processed.
    program.waitUntilGone("Processing MP4... 0/*");
    program.click("Cancel");
    program.waitUntilGone("Cancel");
    EXPECT_TRUE(eventually([&] { return filesIn(StoredHistory::exportFolder(program.dataFolder())).isEmpty(); }));

    // The choice outlived the cancelled export, so this click clears it and the three titles tick
    // just their own frames.
    program.click("Select all");
    for (const char* title : {"Film 1", "Film 2", "Film 3"})
        program.click(title);
    program.clickAt(program.reach("Open Export Folder"), 3);
    program.click("Export settings…");
    program.choose("Export captures", "Export GIF");
    EXPECT_EQ(frameCountOf(exported(program, "Film.gif")), 3);
    program.click("Close");
    program.waitUntilGone("Export captures");
}

TEST(History, IsPagedSearchedAndGroupedByDay)
{
    // Run n is 8n hours old: Run 0 is from now and Run 3 from 24 hours ago, hence "Today" and
    // "Yesterday".
    RunningProgram program([](const QString& folder) {
        StoredHistory history(folder);
        for (int number = 0; number < 65; ++number)
            history.add(QString("Run %1").arg(number), 0).createdAt = Date::now() + -8.0 * 3600 * number;
    });
    program.click("Capture History");
    EXPECT_TRUE(program.waitFor("Run 0", "list item").description().contains("Today"));
    EXPECT_TRUE(program.waitFor("Run 3", "list item").description().contains("Yesterday"));
    // Gives the list the keys, without which "End" would not reach it.
    program.click("Run 1", "list item");
    // The list grows by 30: it ends at Run 29, then at Run 59, then with the remaining five at Run
    // 64.
    for (const char* last : {"Run 29", "Run 59", "Run 64"}) {
        program.press("End");
        // The detail's title shows that the list ended there; its next page follows by itself.
        program.waitFor(last, "label");
        EXPECT_TRUE(program.waitFor(last, "list item").selected);
    }

    // The leading space and the small letter must not matter. Run 40 lies beyond the first 30, so
    // the search covers more than the first page.
    program.fill("Search sessions", " run 4");
    program.waitFor("Run 40", "list item");
    EXPECT_FALSE(program.find("Run 5", "list item"));
    // Added to what the field holds, making " run 4x".
    program.type("x");
    program.waitFor("No matching sessions");
}

TEST(History, ASessionWithBrokenFramesIsPreviewedExportedAndDeleted)
{
    // Of the four frames, the second has no file and the third only the first 200 bytes of one;
    // the first and fourth are whole.
    RunningProgram program([](const QString& folder) {
        StoredHistory history(folder);
        history.add("Kept", 1);
        const QList<CaptureFrame> frames = history.add("Mail", 4).frames;
        removeFile(frames[1].pathIn(folder));
        writeFile(frames[2].pathIn(folder), readFile(frames[2].pathIn(folder)).left(200));
    });
    program.click("Capture History");
    program.click("Mail", "list item");
    program.clickAt(program.reach("Mail 2"), 1, 2);
    program.waitFor("Frame 2 of 4");
    program.waitFor("Image unavailable");
    // Each row gives the key, the title expected after it and whether an image is shown. The
    // second "Left" must stay at the first frame instead of wrapping round.
    for (const auto [key, title, shows] : {std::tuple{"Left", "Frame 1 of 4", true},
                                           {"Left", "Frame 1 of 4", true},
                                           {"Right", "Frame 2 of 4", false},
                                           {"Right", "Frame 3 of 4", false},
                                           {"Right", "Frame 4 of 4", true}}) {
        program.press(key);
        program.waitFor(title);
        EXPECT_TRUE(eventually([&] { return program.find("Image unavailable").has_value() != shows; })) << title;
    }
    program.press("alt+F4");
    program.waitUntilGone("Frame 4 of 4");

    program.click("Select Mail 2");
    program.click("Select Mail 3");
    program.click("GIF");
    EXPECT_EQ(frameCountOf(exported(program, "Mail.gif")), 2);

    program.choose("Session menu", "Delete session");
    // Counts frames, not files, as one of the four has none.
    program.waitFor("Its 4 screenshots are deleted.");
    // Once the question has the keys, its window is in place.
    ASSERT_TRUE(eventually([&] { return program.waitFor("Cancel").focused; }));
    program.click("Delete", "push button");
    program.waitUntilGone("Mail");
    EXPECT_EQ(program.sessions().size(), 1);
    // The one image left is that of "Kept"; the cut file has to go along with the sound ones.
    EXPECT_TRUE(eventually([&] { return filesIn(program.dataFolder()).filter(".png").size() == 1; }));
}
