/*
 * The test starts its own executable again as a victim, which works on a history until a file
 * operation chosen by number kills it. The victim prints a line for whatever its window shows as
 * saved, and the parent collects these lines over all rounds. After each kill the parent opens the
 * same folder, as a next start would, and checks that each collected line is still in the history
 * and that no leftovers remain. The rounds share one home, so later victims start from what
 * earlier kills left.
 */
#include <AppTestSupport/OffscreenProgram.h>
#include <Flow/Background.h>
#include <Testing/Testing.h>

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <unistd.h>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

// Its presence alone turns the test into the victim; the parent sets it only for the child.
constexpr const char* homeVariable = "LUMAGRID_VICTIM_HOME";
constexpr const char* momentVariable = "LUMAGRID_VICTIM_MOMENT";
/// Whether the victim's disk can keep a file nameless until it is whole.
constexpr const char* namelessVariable = "LUMAGRID_VICTIM_NAMELESS";

/// What a history holds, as lines of text: each frame, and each annotation on it.
QSet<QString> contents(const QList<CaptureSession>& sessions)
{
    QSet<QString> lines;
    for (const CaptureSession& session : sessions) {
        for (const CaptureFrame& frame : session.frames) {
            // Frames with this title are deleted on purpose by the victim, so reporting them as
            // saved would look like a loss later.
            if (frame.title == "Doomed")
                continue;
            lines.insert("saved " + uuidText(frame.id));
            for (const Mark& mark : frame.marks)
                lines.insert("saved " + uuidText(frame.id) + ' ' + uuidText(mark.id));
        }
    }
    return lines;
}

/// Captures, edits and exports until it is killed, just before its nth step on the file system. Prints whatever the
/// window shows as saved.
[[noreturn]] void workUntilKilled(const QString& home, int moment)
{
    OffscreenProgram program(home);
    setNamelessFilesAllowed(qEnvironmentVariableIntValue(namelessVariable) != 0);
    // Set after the program is built, so the operations of its construction are not counted. With
    // moment 1 the first operation after this line is fatal, with 2 the second. The reference to
    // moment stays valid because this function never returns.
    setFileOperationHook([&moment] { return --moment == 0 ? kill(getpid(), SIGKILL) : 0; });
    QSet<QString> printed;
    program.store.observeAlways(&program.window, [&](const AppFeature::State& state) {
        // While a save is under way the state may hold marks that are not on the disk yet, and
        // printing them would promise too much.
        if (state.editor.saveStatus == EditorSaveStatus::saving)
            return;
        for (const QString& line : contents(state.sessions()) - printed) {
            puts(qPrintable(line));
            printed.insert(line);
        }
        // Output to a pipe is buffered and SIGKILL discards the buffer, so a line must leave the
        // process before the next file operation can end it.
        fflush(stdout);
    });
    program.changeSettings([&](WorkspaceSnapshot& settings) {
        settings.tickshutter.countdown = 0;
        settings.tickshutter.count = 3;
        settings.preferences = {.maxSessions = 500, .exportPath = home + "/Exports", .autoExport = true};
    });
    // The program's clock moves only when it is advanced, so timed work runs here without real
    // waiting.
    const auto run = [&](C command) {
        program.command(std::move(command));
        program.clock.advance(3);
    };
    const auto edit = [&](EditorFeature::Action action) {
        program.edit(std::move(action));
        program.clock.advance(0);
    };
    copyFile(program.picture, home + "/Doomed.png");
    while (true) {
        run(C::StartCapture{false});
        run(C::StartCapture{true});
        run(C::CaptureNow{});
        run(C::Stop{});
        edit(EditorFeature::PlaceMark{Mark::Kind::arrow, {0.5, 0.5}, 1});
        run(C::ImportFiles{{program.picture, home + "/Doomed.png"}});
        // This has to hit the Doomed picture just imported. Deleting another frame would remove
        // one already printed as saved. The dereference needs a frame to be selected.
        run(C::DeleteFrame{*program.store->selectedFrame()});
        edit(EditorFeature::PlaceMark{Mark::Kind::blur, {0.5, 0.5}, 1});
        for (const ExportFormat format : {ExportFormat::png, ExportFormat::zip, ExportFormat::gif, ExportFormat::pdf})
            edit(EditorFeature::ExportDocument{format});
        run(C::CaptureWebsites{{"https://one.test/", "https://broken.test/"}});
    }
}

} // namespace

// Other moments are tried with --gtest_random_seed=N.
TEST(Kill, NothingThatWasSavedIsLostAndTheNextStartCopes)
{
    // The victim comes through the same test by way of the filter, and never gets past this call.
    if (qEnvironmentVariableIsSet(homeVariable))
        workUntilKilled(qEnvironmentVariable(homeVariable), qEnvironmentVariableIntValue(momentVariable));

    const TemporaryFolder home;
    const QString data = home.filePath("Data");
    // The same seed gives the same six moments, so a failing round can be repeated.
    QRandomGenerator random{quint32(GTEST_FLAG_GET(random_seed))};
    QSet<QString> saved;
    for (int round = 0; round < 6; ++round) {
        // The upper bound is excluded, so moments run from 1 to 299.
        const int moment = random.bounded(1, 300);
        SCOPED_TRACE(moment);
        QProcess victim;
        // Even rounds pass 0 and odd rounds 1 for nameless files, so both ways of writing are
        // killed three times. Temporary files go into the home as well.
        victim.start("env",
                     {QString("%1=%2").arg(homeVariable, home.path()), QString("%1=%2").arg(momentVariable).arg(moment),
                      QString("%1=%2").arg(namelessVariable).arg(round % 2), "TMPDIR=" + home.path(),
                      QCoreApplication::applicationFilePath(), "--gtest_filter=Kill.*"});
        victim.waitForFinished(-1);
        // For a crashed process Qt gives the signal as the exit code, which tells the intended
        // kill from any other crash.
        ASSERT_TRUE(victim.exitStatus() == QProcess::CrashExit && victim.exitCode() == SIGKILL)
            << victim.readAllStandardError().constData();
        // The filter drops what the test framework prints on the same output.
        for (const QString& line : QString(victim.readAllStandardOutput()).split('\n').filter("saved "))
            saved.insert(line);

        const SessionStore next(data);
        EXPECT_EQ(*next.error, std::nullopt);
        // The comparison goes one way only. The history may hold more than was printed, since a
        // kill can fall between the write and the line that reports it.
        EXPECT_EQ((saved - contents(checkedHistory(data))).values(), QStringList());
        for (const CaptureSession& session : *next.sessions)
            for (const CaptureFrame& frame : session.frames)
                EXPECT_FALSE(QImage(frame.pathIn(data)).isNull());
        EXPECT_EQ(QDir(data).entryList({"*-*-*-*-*.json"}), QStringList());
        // The run cut short ends at the next start, whose leftovers go, here and in the export folder.
        QSet<QString> listed;
        for (const CaptureSession& session : *next.sessions) {
            // Only sessions with a capture type come from a run, so only they must have been given
            // an outcome.
            EXPECT_TRUE(!session.captureType || session.outcome) << qPrintable(session.name);
            for (const CaptureFrame& frame : session.frames)
                listed.insert(frame.filename);
        }
        // Leftovers are removed in the background, so the folders may be listed only after the
        // workers are done.
        waitForWorkers();
        const QStringList images = QDir(data).entryList({"*-*-*-*-*.png", "*-*-*-*-*.jpg", "*-*-*-*-*.webp"});
        EXPECT_EQ(QSet(images.begin(), images.end()) - listed, QSet<QString>());
        EXPECT_EQ(QDir(home.filePath("Exports")).entryList({"*-*-*-*-*.*"}, QDir::Files), QStringList());
        for (const QString& folder : {data, home.filePath("Exports")}) {
            // The names begin with a dot, so without the Hidden flag the search would find nothing
            // and the check would always pass.
            QDirIterator entries(folder, {".lumagrid-*"}, QDir::AllEntries | QDir::Hidden,
                                 QDirIterator::Subdirectories);
            EXPECT_FALSE(entries.hasNext()) << qPrintable(entries.next());
        }
        EXPECT_FALSE(QFile::exists(data + "/unfinished-exports"));
    }
    // Had the victims printed nothing, the comparisons above would hold for an empty set.
    EXPECT_GT(saved.size(), 10);

    // An export that has its name is whole.
    for (const QFileInfo& file : QDir(home.filePath("Exports")).entryInfoList({"Action*.zip", "Action*.pdf"}))
        outputOf(file.suffix() == "zip" ? "unzip" : "qpdf",
                 {file.suffix() == "zip" ? "-t" : "--check", file.filePath()});
}
