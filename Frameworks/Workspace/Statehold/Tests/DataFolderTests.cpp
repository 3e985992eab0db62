/*
 * Checks the data folder from the moment a store opens it: loading records and writing them back,
 * setting unreadable files aside, tidying up after a run that was cut short, and keeping images
 * and records in step when file operations fail. The fixture writes files into the folder and
 * reopens the workspace, so a case begins with a load; it then compares the store's state, its
 * error text and the files. Images are removed on worker threads, so tests wait for the workers
 * before they count files.
 */
#include <Flow/Background.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/FileFaults.h>
#include <Testing/Testing.h>

#include <QJsonDocument>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

// One valid record of each kind, used both as input and as the expected output. The values are
// ones that a careless round trip would change: an accent and quotes in a name, half a second in a
// date, a mark that starts at -0.1, and a later session listed after an earlier one.
const QMap<QString, QByteArray> handWritten{
    {"sessions.json", R"([{"id": "0A1B2C3D-0000-4000-8000-000000000001", "name": "Déjà \"vu\"", "isDocument": true,
        "createdAt": 700000000.5, "outcome": "Completed", "captureType": "Action Capture", "frames": [
            {"id": "0A1B2C3D-0000-4000-8000-000000000002", "filename": "a.png", "title": "One", "note": "",
             "source": "Screen", "createdAt": 700000001, "crop": {"x": 0.25, "y": 0, "width": 0.5, "height": 1},
             "framing": {"mode": "focus", "level": 4}, "marks": [{"id": "0A1B2C3D-0000-4000-8000-000000000003",
                 "kind": "arrow", "x": -0.1, "y": 0.2, "width": 0.3, "height": 0.4, "text": "", "reverseX": true}]}]},
        {"id": "0A1B2C3D-0000-4000-8000-000000000004", "name": "Newer", "createdAt": 800000000, "frames": []}])"},
    {"preferences.json",
     R"({"maxSessions": 12, "exportPath": "/x", "autoExport": true, "autoExportJPEG": true, "jpegQuality": 60})"},
    {"capture-area.json", R"({"displayID": 3, "x": 10, "y": 20.5, "width": 300, "height": 200})"},
    {"presets.json", R"([{"id": "0A1B2C3D-0000-4000-8000-000000000005", "name": "Mine", "interval": 2, "count": 9,
        "duration": 60, "stopMode": "Duration", "key": "Space", "countdown": 0, "keyCode": 49}])"},
    {"website-run.json", R"({"urls": ["https://example.org/", "https://example.com/a"],
        "defaults": {"device": "Tablet", "fullPage": true, "wait": "Network idle", "delay": 250,
            "delayUnit": "milliseconds", "cookies": "Hide only", "format": "WebP", "quality": 70, "blockAds": false,
            "blockTrackers": true},
        "overrides": {"https://example.com/a": {"device": "Mobile", "fullPage": false, "wait": "DOM content loaded",
            "delay": 1.5, "delayUnit": "seconds", "cookies": "Leave unchanged", "format": "PNG", "quality": 80,
            "blockAds": true, "blockTrackers": false}},
        "failures": {"https://example.org/": "Timed out"}, "concurrency": 2})"},
    {"action-capture.json", R"({"target": "captureArea", "showCursor": false, "cursorStyle": "touchDot",
        "cursorSize": "large", "markClickedArea": true, "markerShape": "rectangle", "markerSize": "small",
        "markerBorderColor": "#112233FF", "markerFillColor": "#44556680", "clickMode": "onlyWithKey",
        "clickModifier": "shift", "captureOutsideClicks": true, "includeToolbar": true,
        "shortcut": {"keyCode": 18, "modifiers": 1179648, "key": "1"}, "showCursorInShortcutCaptures": true,
        "parseClickedElements": false, "parsedTitleTemplate": "Press [[element-name]]",
        "unparsedTitleTemplate": "Step"})"},
};

struct DataFolderTest : testing::Test {
    TestWorkspace workspace;

    QString path(const QString& name) const { return workspace.root() + '/' + name; }
    // Files that are not named here stay in the folder from earlier rounds, so a test that needs
    // one gone has to remove it first.
    void reopenWith(const QMap<QString, QByteArray>& files)
    {
        for (const QString& name : files.keys())
            writeFile(path(name), files[name]);
        workspace.reopen();
    }
};

} // namespace

TEST_F(DataFolderTest, LoadsAHandWrittenFolderAndWritesTheSameRecordsBack)
{
    const auto files = handWritten;
    reopenWith(files);
    EXPECT_EQ(workspace->error, std::nullopt);
    EXPECT_EQ(workspace->selectedSession, workspace->sessions[0].id);
    EXPECT_EQ(workspace->source.area, QRectF(10, 20.5, 300, 200));
    EXPECT_TRUE(workspace->source.areaSaved);

    // With the files gone, what is compared below can only have been written by the store.
    for (const QString& name : files.keys())
        removeFile(path(name));
    SessionStore& store = workspace.store();
    // The area is stored with the engine's display, which has to be the 3 of the written record
    // for the two to match.
    store.capture.displayID = 3;
    store.persistCaptureArea();
    store.save();
    // No preset has a null ID, so none is removed; the call is here to have the list written.
    store.removePreset({});
    for (const C& save : {C(C::SavePreferences{}), C(C::SaveWebsiteRun{}), C(C::SaveClicktrailSettings{})})
        workspace.send(save);
    // Both sides are parsed first, so spaces and the order of keys do not count, while the order
    // of lists does.
    for (const QString& name : handWritten.keys())
        EXPECT_EQ(QJsonDocument::fromJson(readFile(path(name))).toJson(),
                  QJsonDocument::fromJson(files[name]).toJson());
    workspace.reopen();
    EXPECT_EQ(workspace->websiteRun.concurrency, 2);
    EXPECT_EQ(workspace->clicktrail.target, ClicktrailSettings::Target::captureArea);
}

TEST_F(DataFolderTest, NamesEveryFileThatFailedToLoadAndKeepsItAside)
{
    auto files = handWritten;
    // Three ways to be unreadable: a list that is cut off, one that is hardly begun, and valid
    // JSON with a number where a list belongs.
    files["sessions.json"].chop(20);
    files["presets.json"] = "[{";
    files["website-run.json"] = R"({"urls": 3})";
    // Number 1 is taken by an earlier file, so the new one must become number 2 and leave this one
    // as it is.
    files["sessions.unread-1.json"] = "earlier";
    reopenWith(files);
    const QString message = workspace->error.value_or("");
    for (const auto& [name, aside] : {std::pair{"sessions.json", "sessions.unread-2.json"},
                                      {"presets.json", "presets.unread-1.json"},
                                      {"website-run.json", "website-run.unread-1.json"}}) {
        EXPECT_TRUE(message.contains(QString("Could not load “%1”: ").arg(name))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString("It is kept as “%1”.").arg(aside))) << message.toStdString();
        EXPECT_EQ(readFile(path(aside)), files[name]);
        // The unreadable file is moved, not copied, which leaves its name free for a new one.
        EXPECT_FALSE(QFile::exists(path(name)));
    }
    EXPECT_FALSE(message.contains("capture history:"));
    // One bad file does not hold up the others: the preferences and the click settings are loaded
    // as written.
    EXPECT_EQ(workspace->preferences.maxSessions, 12);
    EXPECT_EQ(workspace->clicktrail.target, ClicktrailSettings::Target::captureArea);

    // Saving works again under the old names and must not touch the files set aside.
    for (const C& write : {C(C::NewSession{"A", true}), C(C::Rename{"B"}), C(C::SavePreset{"C"})})
        workspace.send(write);
    EXPECT_EQ(workspace.saved()[0].name, "B");
    EXPECT_EQ(readFile(path("sessions.unread-1.json")), "earlier");
    EXPECT_EQ(readFile(path("sessions.unread-2.json")), files["sessions.json"]);
    // Seven files were written. Setting three aside renames them and keeps the number, and the
    // commands then make a new sessions.json and presets.json, which gives nine.
    EXPECT_EQ(filesIn(workspace.root()).size(), files.size() + 2);
}

TEST_F(DataFolderTest, IgnoresABadCaptureAreaSilently)
{
    // A record without fields, an area without width, and numbers far beyond a screen. Each counts
    // as no saved area and gives no error.
    for (const char* area : {"{}", R"({"displayID": 1, "x": 0, "y": 0, "width": 0, "height": 9})",
                             R"({"displayID": 1, "x": -1e10, "y": 0, "width": 9, "height": 1e308})"}) {
        reopenWith({{"capture-area.json", area}, {"presets.json", "[]"}});
        EXPECT_EQ(workspace->error, std::nullopt);
        EXPECT_FALSE(workspace->source.areaSaved);
        EXPECT_TRUE(workspace->presets.isEmpty());
    }
}

TEST_F(DataFolderTest, TheEReaderPresetStoredUnderItsFormerNameLoadsUnderItsNewOne)
{
    reopenWith({{"presets.json", R"([{"id": "0A1B2C3D-0000-4000-8000-000000000006", "name": "Kindle",
        "interval": 0.5, "count": 20, "duration": 60, "stopMode": "Screenshots", "key": "Right Arrow",
        "countdown": 3, "keyCode": 124, "keyModifiers": 0, "intervalUnit": "milliseconds",
        "durationUnit": "seconds"}])"}});
    EXPECT_EQ(workspace->error, std::nullopt);
    ASSERT_EQ(workspace->presets.size(), 1);
    // The name is replaced on loading, while the preset keeps its stored ID.
    EXPECT_EQ(workspace->presets[0].name, "E-reader");
    EXPECT_EQ(workspace->presets[0].id, QUuid("0A1B2C3D-0000-4000-8000-000000000006"));
}

TEST_F(DataFolderTest, AHistoryLimitThatWasNotChosenForTheHistoryDeletesNothing)
{
    // Forty sessions are more than the fallback of 30, so applying that limit would delete some of
    // them.
    QList<CaptureSession> sessions(40);
    for (CaptureSession& session : sessions)
        session.id = QUuid::createUuid();
    // The limit goes in as raw text, so that a case can also write a string or a fraction where a
    // whole number belongs.
    const auto withLimit = [](const char* limit) {
        return QByteArray(R"({"maxSessions": )") + limit
            + R"(, "exportPath": "", "autoExport": false, "autoExportJPEG": false, "jpegQuality": 85})";
    };
    struct Case {
        std::optional<QByteArray> preferences;
        const char* said;
    };
    // Covers limits below and above the range of 1 to 500, a string, a fraction, a file that is
    // not JSON and no file at all.
    for (const auto& [preferences, said] : {Case{withLimit("0"), "is not one from 1 to 500, so it is 30"},
                                            {withLimit("-1"), "so it is 30"},
                                            {withLimit("1000"), "so it is 30"},
                                            {withLimit(R"("40")"), "so it is 30"},
                                            {withLimit("2.5"), "so it is 30"},
                                            {"not JSON", "Could not load “preferences.json”: "},
                                            {std::nullopt, "The history holds 40 captures"}}) {
        removeFile(path("preferences.json"));
        if (preferences)
            writeFile(path("preferences.json"), *preferences);
        reopenWith({{"sessions.json", json::encode(sessions)}});
        EXPECT_TRUE(workspace->error.value_or("").contains(said)) << workspace->error.value_or("").toStdString();
        EXPECT_TRUE(workspace->error.value_or("").contains("until you choose"));
        workspace.send(C::NewSession{"New", false});
        // A new session is a moment at which the limit is applied, as the last loop shows. Here
        // all 40 sessions and the new one must remain.
        EXPECT_EQ(workspace.saved().size(), 41);
    }
    // A limit set by the user ends the hold, so the 41 sessions are cut down to 20.
    workspace.edit([](auto& snapshot) { snapshot.preferences.maxSessions = 20; });
    workspace.send(C::EnforceHistoryLimit{});
    EXPECT_EQ(workspace.saved().size(), 20);

    // One that the user chose holds as ever, also over a history that a run left longer than it.
    for (const char* limit : {"40", "30"}) {
        // These limits are valid and stored, so there is no error. The new session makes 41, of
        // which 40 or 30 stay.
        reopenWith({{"sessions.json", json::encode(sessions)}, {"preferences.json", withLimit(limit)}});
        EXPECT_EQ(workspace->error, std::nullopt);
        workspace.send(C::NewSession{"New", false});
        EXPECT_EQ(workspace.saved().size(), QByteArray(limit).toInt());
    }
}

TEST_F(DataFolderTest, ARunThatAKillCutShortGetsItsOutcomeAndItsUnlistedScreenshotsGo)
{
    const CaptureSession shots = workspace.addSession("Shots", "AB");
    const CaptureSession kept = workspace.addDocument("Guide", "C");
    QList<CaptureSession> sessions{shots, kept};
    // A session with pages but without an outcome looks like a run that was killed before it
    // ended.
    sessions[0].outcome.reset();
    sessions.append({.name = "Countdown", .captureType = CaptureSession::tickshutter});
    sessions.append({.name = "Pages", .captureType = CaptureSession::netgrab});
    sessions.append({.name = "Done", .outcome = CaptureOutcome::complete, .captureType = CaptureSession::tickshutter});
    const QString ours = uuidText(QUuid::createUuid());
    // Names that come close to the program's own but differ: lower case, a plain word, an added
    // ending, another image type. None of them may be deleted.
    const QStringList others{ours.toLower() + ".png", "Holiday.png", ours + ".png.part", ours + ".tiff",
                             ".lumagrid-" + ours.toLower() + ".png"};
    // Also what a kill left of files being written where the disk cannot keep them nameless.
    const QStringList strays{ours + ".png", uuidText(QUuid::createUuid()) + ".webp", ".lumagrid-" + ours + ".png",
                             ".lumagrid-" + ours + ".json"};
    // Each file gets the same valid image, so that the name alone decides which ones go.
    for (const QString& name : others + strays)
        copyFile(workspace.store().fileURL(shots.frames[0]), path(name));

    reopenWith({{"sessions.json", json::encode(sessions)}});
    QStringList outcomes;
    for (const CaptureSession& session : workspace.saved())
        outcomes << session.name + ' ' + (session.outcome ? rawValue(*session.outcome) : "none");
    // With pages and no outcome a run becomes partial. Without pages "Countdown" is dropped, while
    // "Pages" stays as cancelled. The document gets no outcome, and the one that "Done" already
    // has is kept.
    EXPECT_EQ(outcomes.join(", "), "Shots Partial, Guide none, Pages Cancelled, Done Completed");
    QStringList expected = others;
    for (const CaptureFrame& frame : shots.frames + kept.frames)
        expected << frame.filename;
    expected.sort();
    // The strays are deleted on the workers, so the folder is listed once they have finished.
    waitForWorkers();
    QStringList left = filesIn(workspace.root());
    left.removeAll("sessions.json");
    EXPECT_EQ(left, expected);

    // While a list that was set aside is in the folder, an image that sessions.json does not name
    // may belong to it. The same name that was deleted above must now stay.
    writeFile(path("sessions.unread-1.json"), "[]");
    copyFile(path("Holiday.png"), path(ours + ".png"));
    workspace.reopen();
    waitForWorkers();
    EXPECT_TRUE(QFile::exists(path(ours + ".png")));
}

TEST_F(DataFolderTest, AFileNameThatLeadsOutOfTheFolderIsAMissingImage)
{
    const QString outside = workspace.scratchPath("secret.png");
    // There is a real image at this place, so following the name would succeed and the test would
    // notice.
    copyFile(workspace.store().fileURL(workspace.addSession("Real", "A").frames[0]), outside);
    // One name climbs out of the folder by a relative path, the other is an absolute path.
    for (const QString& name : {QString("../secret.png"), outside}) {
        const CaptureSession session{.frames = {{.filename = name}}};
        reopenWith({{"sessions.json", json::encode(QList{session})}});
        EXPECT_EQ(workspace.store().image(session.frames[0]), std::nullopt);
        workspace.send(C::AddHistoryFrames{{session.frames[0].id}});
        EXPECT_EQ(workspace->error, "A source image is missing: " + name);
        // Deleting a session also deletes its images, which must not reach the file outside.
        workspace.send(C::DeleteSession{session.id});
        waitForWorkers();
        EXPECT_TRUE(QFile::exists(outside));
    }
}

TEST_F(DataFolderTest, ASecondStoreOnTheFolderNeitherLoadsNorWrites)
{
    workspace.addDocument("Mine", "A");
    // The workspace's own store still has the folder open, so this one finds it in use.
    SessionStore second(workspace.root());
    EXPECT_TRUE(second.isFolderInUse());
    EXPECT_FALSE(workspace.store().isFolderInUse());
    second.newSession("Theirs", true);
    EXPECT_EQ(*second.error, "Another copy of Lumagrid is using the data folder.");
    // The saved list still equals that of the first store, so the second one wrote nothing.
    EXPECT_EQ(workspace.saved(), workspace->sessions);
}

TEST_F(DataFolderTest, WorksInMemoryWhenTheFolderCannotBeMade)
{
    // A plain file stands where the folder should be, so the folder cannot be made.
    writeFile(workspace.scratchPath("File"), "x");
    SessionStore store(workspace.scratchPath("File"));
    EXPECT_TRUE(store.error->value_or("").startsWith("Could not load capture history: "));
    store.newSession("Notes", true);
    EXPECT_EQ(store.sessions->size(), 1);
}

TEST_F(DataFolderTest, AFolderThatCannotBeWrittenIsReportedAtStartAndStaysReadable)
{
    const CaptureSession session = workspace.addSession("Kept", "AB");
    const QStringList files = filesIn(workspace.root());
    const QByteArray history = readFile(path("sessions.json"));
    {
        // The folder is read-only until the end of this block. It has to be writable again for the
        // last reopening, which expects no error.
        const ReadOnlyFolder readOnly(workspace.root());
        workspace.reopen();
        EXPECT_TRUE(workspace->error.value_or("").startsWith(
            "Lumagrid can show the capture history, but cannot save changes to it: Could not write in “Data”: "));
        EXPECT_EQ(workspace->sessions, QList{session});
        for (const CaptureFrame& frame : session.frames)
            EXPECT_TRUE(workspace.store().image(frame));
        // The error is cleared first, so the one found after the loop comes from the changes that
        // could not be saved.
        for (const C& change : {C(C::ClearError{}), C(C::Rename{"Lost"}), C(C::DeleteFrame{session.frames[0].id})}) {
            workspace.send(change);
            waitForWorkers();
        }
        EXPECT_TRUE(workspace->error);
    }
    // The image of the page that was to be deleted is still there too, since the list on disk
    // still names it.
    EXPECT_EQ(filesIn(workspace.root()), files);
    EXPECT_EQ(readFile(path("sessions.json")), history);
    workspace.reopen();
    EXPECT_EQ(workspace->error, std::nullopt);
}

TEST(DefaultDataFolder, TakesOverTheLegacyFolderOnlyWhenThereIsNoOther)
{
    const QString legacy = userDataFolder() + "/Brindlecap";
    QDir(DataFolder::defaultPath()).removeRecursively();
    // In the first round there is no default folder, so the old one is taken over with its empty
    // list. In the second the default folder exists, so the preset in the old one must not show
    // up.
    for (const QByteArray& presets : {QByteArray("[]"), handWritten["presets.json"]}) {
        createFolder(legacy);
        writeFile(legacy + "/presets.json", presets);
        EXPECT_TRUE(SessionStore().presets->isEmpty());
    }
    // The second old folder is left where it was, with its file.
    EXPECT_EQ(filesIn(legacy), QStringList{"presets.json"});
}

// Each part fails every eighth operation, which keeps it short on a slow disk.
using FailingDisk = testing::TestWithParam<int>;
constexpr int parts = 8;
INSTANTIATE_TEST_SUITE_P(, FailingDisk, testing::Range(0, parts));

TEST_P(FailingDisk, EveryFailureIsReportedAndNoListedFrameLosesItsImage)
{
    // Part 2, for example, fails operations 3, 11, 19 and so on, so the eight parts together reach
    // them all. Each round begins with a new workspace, so that one failure does not carry over
    // into the next.
    for (int nth = 1 + GetParam();; nth += parts) {
        SCOPED_TRACE(nth);
        TestWorkspace workspace;
        const CaptureSession oldest = workspace.addSession("Oldest", "XY");
        const CaptureSession session = workspace.addSession("Session", "ABC");
        const QString picture = workspace.scratchPath("picture.png");
        copyFile(workspace.store().fileURL(session.frames[0]), picture);
        // A limit of 1 gives EnforceHistoryLimit something to delete.
        workspace.edit([](auto& snapshot) { snapshot.preferences.maxSessions = 1; });
        // The order matters: Undo follows the edit it takes back, and a page of `oldest` is added
        // to the document before the limit is enforced, so its image has to outlive the session it
        // came from.
        const C script[] = {
            C::ImportFiles{{picture, picture}},
            C::EditFrame{session.id, session.frames[0].id, FrameChange::Note{"Edited"}},
            C::Undo{},
            C::DuplicateFrame{session.frames[1].id},
            C::DeleteFrame{session.frames[1].id},
            C::DeleteFrame{session.frames[2].id},
            C::MakeDocument{},
            C::AddHistoryFrames{{oldest.frames[0].id}},
            C::EnforceHistoryLimit{},
            C::DeleteSession{session.id},
        };

        // Made after the setup, so the count of operations starts with the script.
        const FailingFileOperation fault(nth);
        for (const C& command : script) {
            const bool failedBefore = fault.hasFailed();
            const QStringList imagesBefore = workspace.imageFiles();
            workspace.send(command);
            waitForWorkers();
            QSet<QString> listed;
            for (const CaptureSession& saved : workspace.saved())
                for (const CaptureFrame& frame : saved.frames) {
                    listed.insert(frame.filename);
                    // Holds after each command, failed or not: a page that the saved list names
                    // has an image that can be read.
                    ASSERT_TRUE(workspace.store().image(frame));
                }
            // The only failure that may pass in silence is that to delete an image which nothing needs.
            if (fault.hasFailed() && !failedBefore && !workspace->error) {
                // In this case disk and memory must agree, and one image more than the list needs
                // may remain. The number of files must not have grown, so the failure was in
                // deleting and not in adding.
                EXPECT_EQ(workspace.saved(), workspace->sessions);
                EXPECT_EQ(workspace.imageFiles().size(), listed.size() + 1);
                EXPECT_LE(workspace.imageFiles().size(), imagesBefore.size());
            }
        }
        workspace.reopen();
        ASSERT_EQ(workspace->error, std::nullopt);
        if (!fault.hasFailed()) {
            // The round that no longer reaches its fault ends the loop. The bound fails the test
            // if the script comes to do so few operations that it checks little.
            EXPECT_GT(nth, 40);
            break;
        }
    }
}

TEST_F(DataFolderTest, TheFolderAndEveryFileWrittenInItAreTheOwnersAlone)
{
    // This mask would let others read new files, so the modes expected below have to come from the
    // program itself. It holds for the whole process and is put back before the checks.
    const mode_t usual = ::umask(022);
    // As a folder moved in from the program's earlier name, or made by another program, may be.
    ::chmod(QFile::encodeName(workspace.root()), 0755);
    ::chmod(QFile::encodeName(QFileInfo(workspace.root()).path()), 0755);
    // Opening the folder has to narrow its mode of 0755 to 0700.
    workspace.reopen();
    const QString picture = workspace.scratchPath("picture.png");
    QImage(40, 30, QImage::Format_RGB32).save(picture);
    // Adds image files, so that the modes are checked for more than the records.
    workspace.send(C::ImportFiles{{picture, picture}});
    for (const C& save : {C(C::SavePreferences{}), C(C::SaveWebsiteRun{}), C(C::SaveClicktrailSettings{})})
        workspace.send(save);
    waitForWorkers();
    ::umask(usual);

    const auto mode = [](const QString& path) {
        // Zeroed at first, so a file that cannot be looked up gives mode 0 and fails the
        // comparison.
        struct stat status{};
        ::stat(QFile::encodeName(path), &status);
        return status.st_mode & 0777;
    };
    EXPECT_EQ(mode(workspace.root()), 0700u);
    // The lock file's name starts with a dot, so it is listed only with the hidden files.
    const QStringList files = QDir(workspace.root()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(files.contains(".lock") && files.contains("sessions.json") && files.size() >= 5)
        << files.join(' ').toStdString();
    for (const QString& file : files)
        EXPECT_EQ(mode(path(file)), 0600u) << file.toStdString();
    // The function gives 0 when the other user's attempt to open the file is refused, and 1 when
    // it succeeds.
    EXPECT_EQ(asAnotherUser([&] { return ::open(QFile::encodeName(path(".lock")), O_RDONLY) < 0 ? 0 : 1; }), 0);
}
