/*
 * Each test kills the program with something unfinished, starts it again on the same data folder
 * and checks what the new start makes of it. The first leaves a half-written export, which must
 * disappear while the document stays. The second ends a run through a failed write, whose reason
 * must still be shown afterwards.
 */
#include <AppTestSupport/RunningProgram.h>
#include <AppTestSupport/StoredHistory.h>
#include <Storage/Leftovers.h>

#include <sys/resource.h>

using namespace lumagrid;

TEST(Restart, AfterAKillDuringAnImageExportFindsNoHalfExport)
{
    RunningProgram program([](const QString& folder) { StoredHistory(folder).addDocument("Manual", 2000); });
    const QString exports = StoredHistory::exportFolder(program.dataFolder());
    program.click("Documents");
    program.clickAt(program.reach("Manual", "list item"), 1, 2);
    program.choose("More export formats", "PNG pages");
    program.waitFor("Exporting…");
    // Its pages are written, hidden, and nothing has the export's name yet.
    QString staging;
    ASSERT_TRUE(eventually(
        [&] {
            const QStringList files = filesIn(exports);
            // Any listing but one temporary name clears the path, so the count of ten files is
            // never taken from an earlier folder.
            staging = files.size() == 1 && Leftovers::isTemporaryName(files[0]) ? exports + '/' + files[0] : QString();
            return !staging.isEmpty() && filesIn(staging).size() >= 10;
        },
        60))
        << qPrintable(filesIn(exports).join(' '));
    program.kill();
    // The kill itself removes nothing, so the empty listing further down is the work of the next
    // start.
    EXPECT_EQ(filesIn(exports), QStringList{QFileInfo(staging).fileName()});

    program.start();
    EXPECT_EQ(filesIn(exports), QStringList());
    EXPECT_EQ(filesIn(program.dataFolder()).filter("unfinished"), QStringList());
    program.click("Documents");
    program.waitFor("Manual", "list item");
}

TEST(Restart, AfterAKillTheReasonARunStoppedIsStillGiven)
{
    RunningProgram program([](const QString& folder) { StoredHistory{folder}; });
    // A count this high keeps the run from completing before the size limit is set.
    program.fill("Number of screenshots", "1000");
    program.fill("Interval", "0.5");
    program.fill("Countdown", "0");
    program.click("Start Auto Capture");
    ASSERT_TRUE(eventually([&] { return program.sessions().value(0).frames.size() >= 2; }, 60));
    // The disk fills: a screenshot no longer fits, the record of the sessions still does.
    const rlimit room{20'000, RLIM_INFINITY}, unlimited{RLIM_INFINITY, RLIM_INFINITY};
    // Only the soft limit drops to 20,000 bytes a file. The hard limit stays unlimited, so the
    // second call may raise the soft one again.
    ASSERT_EQ(::prlimit(pid_t(program.processID()), RLIMIT_FSIZE, &room, nullptr), 0);
    program.waitFor("Unable to complete action");
    ASSERT_EQ(::prlimit(pid_t(program.processID()), RLIMIT_FSIZE, &unlimited, nullptr), 0);
    const QString reason = program.sessions().value(0).stopReason.value_or("");
    EXPECT_TRUE(reason.startsWith("Could not write")) << qPrintable(reason);
    program.press("Return");
    program.waitFor(reason, "label");

    program.kill();
    program.start();
    program.waitFor(reason, "label");
    program.click("Capture History");
    program.click(program.sessions().value(0).sourceLabel.value_or(""), "list item");
    program.waitFor("Stopped by", "label");
    program.waitFor(reason, "label");
}
