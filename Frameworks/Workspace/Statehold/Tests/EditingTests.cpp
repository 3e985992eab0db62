/*
 * Sends editing commands to a workspace and checks the pages, the saved history and the image
 * files that remain. Pages are addressed by their letter through `id`, which looks in the selected
 * session, so adding or selecting a session changes what a letter means. Many checks read
 * `saved()` or reopen the workspace, because an edit must reach the disk and not just the memory.
 * Image files can be shared by several frames, so the tests count them after deletions to see that
 * a file goes neither too early nor too late.
 */
#include <Flow/Background.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/FileFaults.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

struct Editing : testing::Test {
    TestWorkspace workspace;

    QUuid id(char page) const { return workspace.page(page).id; }
    // Passes no typing stretch, so a call that changes the note is an undo step of its own.
    void setNote(char page, const QString& note) const
    {
        workspace.send(C::EditFrame{*workspace->selectedSession, id(page), FrameChange::Note{note}});
    }
};

} // namespace

TEST_F(Editing, ReordersPagesAndSavesTheOrder)
{
    // The commands are functions because page IDs exist only once the loop has made the document.
    // MoveFrame swaps a page with the one that many places away and does nothing past the end.
    // PlaceFrame clamps its index: 99 means last, -5 means first. DropFrame puts the page before
    // the one it is dropped on, so A on D gives BCAD; dropping on itself or on an unknown page
    // changes nothing.
    const std::pair<std::function<C()>, const char*> cases[] = {
        {[&] { return C::MoveFrame{id('A'), 2}; }, "CBAD"},
        {[&] { return C::MoveFrame{id('D'), 1}; }, "ABCD"},
        {[&] { return C::PlaceFrame{id('A'), 99}; }, "BCDA"},
        {[&] { return C::PlaceFrame{id('D'), -5}; }, "DABC"},
        {[&] { return C::DropFrame{id('A'), id('D')}; }, "BCAD"},
        {[&] { return C::DropFrame{id('D'), id('B')}; }, "ADBC"},
        {[&] { return C::DropFrame{id('B'), id('B')}; }, "ABCD"},
        {[&] { return C::DropFrame{id('B'), QUuid::createUuid()}; }, "ABCD"},
        {[&] { return C::DuplicateFrame{id('B')}; }, "ABBCD"},
    };
    for (const auto& [command, order] : cases) {
        workspace.addDocument("Guide", "ABCD");
        workspace.send(command());
        workspace.reopen();
        EXPECT_EQ(workspace.order(), order);
    }
}

TEST_F(Editing, RenamingFromTheListTrimsButTypingDoesNotAndNeitherStoresABlankName)
{
    const QUuid guide = workspace.addDocument("Guide", "").id;
    workspace.send(C::RenameSession{guide, " \n"});
    // No update time means that the blank name was refused outright, and not stored and then
    // corrected.
    EXPECT_EQ(workspace.saved()[0].updatedAt, std::nullopt);
    workspace.send(C::RenameSession{guide, "  Report  "});
    EXPECT_EQ(workspace.saved()[0].name, "Report");
    // A trailing space has to survive here, or nobody could type the second word of a name.
    workspace.send(C::Rename{"Report "});
    EXPECT_EQ(workspace.saved()[0].name, "Report ");
    workspace.send(C::Rename{" \t"});
    EXPECT_EQ(workspace.saved()[0].name, "Report ");
}

TEST_F(Editing, AnImageGoesWithTheLastFrameThatSharesIt)
{
    const CaptureSession session = workspace.addSession("Demo", "ABC");
    workspace.send(C::DuplicateFrame{id('B')});
    // The duplicate is the selected frame. Deleting it leaves all three images, since B still uses
    // the shared one, and selects the next page; deleting C, the last page, selects the one
    // before.
    workspace.send(C::DeleteFrame{*workspace->selectedFrame});
    EXPECT_EQ(workspace->selectedFrame, id('C'));
    EXPECT_EQ(workspace.imageFiles().size(), 3);
    workspace.send(C::DeleteFrame{id('C')});
    EXPECT_EQ(workspace->selectedFrame, id('B'));
    EXPECT_EQ(workspace.imageFiles().size(), 2);

    workspace.send(C::MakeDocument{});
    const QUuid guide = *workspace->selectedSession;
    workspace.send(C::SetCaptureTarget{guide, id('A')});
    // The guide shares the images of A and B, so they outlive the session and go only with the
    // guide. The capture target pointing at the guide is cleared along with it.
    workspace.send(C::DeleteSession{session.id});
    EXPECT_EQ(workspace.imageFiles().size(), 2);
    workspace.send(C::DeleteSession{guide});
    EXPECT_EQ(workspace.imageFiles(), QStringList());
    EXPECT_EQ(workspace->selectedSession, std::nullopt);
    EXPECT_EQ(workspace.store().captureTargetDocument, std::nullopt);
}

TEST_F(Editing, DeletingReachesOnlyScreenshots)
{
    const QStringList others{"preferences.json",
                             "presets.json",
                             "sessions.unread-1.json",
                             "screen-sharing",
                             uuidText(QUuid::createUuid()) + ".json",
                             "notes.txt"};
    for (const QString& name : others)
        writeFile(workspace.root() + '/' + name, "kept");
    // Puts file names into a history that no command would produce, by editing the newest session
    // in the store and saving it.
    const auto framesNaming = [&](QStringList names) {
        CaptureSession session = workspace.addSession("Strange", "A");
        for (const QString& name : names)
            session.frames.append({.filename = name});
        workspace.store().sessions.edit()[0] = session;
        workspace.store().save();
        return session;
    };
    const auto expectKept = [&](const QStringList& names) {
        // Files may be removed in the background, so a check made before the workers finish could
        // pass too soon.
        waitForWorkers();
        for (const QString& name : names)
            EXPECT_EQ(readFile(workspace.root() + '/' + name), "kept") << name.toStdString();
    };

    // The history file itself is named too, but is not among `others`, because the store rewrites
    // it and its content cannot stay "kept".
    workspace.send(C::DeleteSession{framesNaming(others + QStringList{DataFolder::sessions}).id});
    expectKept(others);
    // The same names again, this time removed by the history limit and not by a direct deletion.
    framesNaming(others);
    workspace.addSession("Newer", "B");
    workspace.edit([](auto& snapshot) { snapshot.preferences.maxSessions = 1; });
    // Which also writes the preferences, after setting aside the file that it did not load.
    workspace.send(C::EnforceHistoryLimit{});
    // The first name, preferences.json, is left out because it has been rewritten; its old content
    // must now be in the file set aside.
    expectKept(others.mid(1) + QStringList{"preferences.unread-1.json"});
    EXPECT_EQ(workspace.imageFiles().size(), 1);
    EXPECT_EQ(workspace.saved().size(), 1);
    EXPECT_FALSE(workspace->error);
}

TEST_F(Editing, WhatCannotBeSavedIsTakenBack)
{
    workspace.addSession("Older", "X");
    const CaptureSession session = workspace.addSession("Demo", "AB");
    setNote('A', "Kept");
    // Gives the last command below a session to remove; without it there would be nothing to save
    // and no error.
    workspace.edit([](auto& snapshot) { snapshot.preferences.maxSessions = 1; });
    const auto before = workspace->sessions;

    const FullDisk disk(10);
    for (const C& command :
         {C(C::Undo{}), C(C::EditFrame{session.id, id('A'), FrameChange::Note{"Lost"}}), C(C::DeleteFrame{id('A')}),
          C(C::DeleteSession{session.id}), C(C::EnforceHistoryLimit{})}) {
        // Clears the error of the command before, so that the one expected next belongs to this
        // command.
        workspace.send(C::ClearError{});
        workspace.send(command);
        EXPECT_TRUE(workspace->error);
        EXPECT_EQ(workspace->sessions, before);
        // The failed undo must not use up its step either, and must not offer a redo.
        EXPECT_TRUE(workspace->canUndo && !workspace->canRedo);
    }
    // X, A and B are all still there: images may go only after the history without them has been
    // saved.
    EXPECT_EQ(workspace.imageFiles().size(), 3);
}

TEST_F(Editing, TheHistoryLimitRemovesTheOldestCapturesAndSparesDocuments)
{
    workspace.addDocument("Ancient", "D");
    workspace.addSession("Newest", "N");
    workspace.addSession("Source", "S");
    workspace.send(C::MakeDocument{});
    const CaptureSession selected = workspace.addSession("Selected", "T");
    for (CaptureSession& session : workspace.store().sessions.edit())
        session.createdAt = {session.name == "Newest" ? 9.0 : session.name == "Ancient" ? 1.0 : 5.0};
    const auto namesWithLimit = [&](qint64 limit) {
        workspace.edit([&](auto& snapshot) { snapshot.preferences.maxSessions = limit; });
        workspace.send(C::EnforceHistoryLimit{});
        QStringList names;
        for (const CaptureSession& session : workspace.saved())
            names << session.name;
        return names.join(", ");
    };

    // Documents do not count towards the limit. Of the three captures, "Newest" and the selected
    // one stay and "Source" goes, but its image lives on in "Source Guide", which makes four
    // images.
    EXPECT_EQ(namesWithLimit(2), "Selected, Source Guide, Newest, Ancient");
    EXPECT_EQ(workspace->selectedSession, selected.id);
    EXPECT_EQ(workspace.imageFiles().size(), 4);
    // A limit below one still keeps one capture, the newest by date. Being selected does not save
    // a session here, and the selection moves on to the guide.
    EXPECT_EQ(namesWithLimit(-3), "Source Guide, Newest, Ancient");
    EXPECT_EQ(workspace->selectedFrame, id('S'));
    EXPECT_EQ(workspace.imageFiles().size(), 3);
}

TEST_F(Editing, ANewSessionSurvivesAFullHistoryThatIsDatedLater)
{
    workspace.addSession("Tomorrow", "A");
    // Dated a day ahead, so by date alone the session made next would be the oldest and the first
    // to go.
    workspace.store().sessions.edit()[0].createdAt = Date::now() + 86'400;
    workspace.edit([](auto& snapshot) { snapshot.preferences.maxSessions = 1; });
    workspace.send(C::NewSession{"Today", false});
    EXPECT_EQ(workspace->current()->name, "Today");
}

TEST_F(Editing, EachPageHasItsOwnUndoAndAnyEditEndsRedo)
{
    workspace.addDocument("Guide", "AB");
    setNote('A', "a");
    setNote('B', "b");
    workspace.send(C::SelectFrame{id('A')});
    // Undoes the note of the selected page A, although B was edited last.
    workspace.send(C::Undo{});
    EXPECT_EQ(workspace.saved()[0].frames[0].note, "");
    EXPECT_EQ(workspace.page('B').note, "b");
    EXPECT_TRUE(!workspace->canUndo && workspace->canRedo);

    // The note is already empty after the undo, so this changes nothing and the redo must survive
    // it.
    setNote('A', "");
    workspace.send(C::Redo{});
    EXPECT_EQ(workspace.page('A').note, "a");

    workspace.send(C::Undo{});
    // A real edit on another page does end the redo of A.
    setNote('B', "bb");
    workspace.send(C::SelectFrame{id('A')});
    EXPECT_FALSE(workspace->canRedo);
}

TEST_F(Editing, TypingIsOneUndoStepUntilAPauseOrTheFieldIsLeftAndEachKeyIsSaved)
{
    ManualClock& clock = ManualClock::install();
    workspace.addDocument("Guide", "A");
    const QUuid typing = QUuid::createUuid(), typingAgain = QUuid::createUuid();
    // Each key comes half a second after the one before; a pause adds to that.
    struct Key {
        QUuid stretch;
        const char* note;
        double pause;
    };
    // Four undo steps come out of this. "H" to "Hel" are one; "Hell" comes 1.5 seconds after the
    // key before and starts the second; the new stretch starts the third at "Hello!"; the edit
    // after the loop has no stretch and is the fourth.
    for (const auto& [stretch, note, pause] : {Key{typing, "H", 0},
                                               {typing, "He", 0},
                                               {typing, "Hel", 0},
                                               {typing, "Hell", 1},
                                               {typing, "Hello", 0},
                                               {typingAgain, "Hello!", 0},
                                               {typingAgain, "Hello!!", 0}}) {
        clock.advance(0.5 + pause);
        workspace.send(C::EditFrame{*workspace->selectedSession, id('A'), FrameChange::Note{note}, stretch});
        EXPECT_EQ(workspace.saved()[0].frames[0].note, note);
    }
    setNote('A', "Hello!!?");
    for (const char* note : {"Hello!!", "Hello", "Hel", ""}) {
        workspace.send(C::Undo{});
        EXPECT_EQ(workspace.page('A').note, note);
    }
    EXPECT_FALSE(workspace->canUndo);
    // Redo brings back the whole step at once, not its first letter.
    workspace.send(C::Redo{});
    EXPECT_EQ(workspace.page('A').note, "Hel");
}

TEST_F(Editing, UndoReachesBackAHundredEdits)
{
    workspace.addDocument("Guide", "A");
    // One edit more than is remembered: the oldest step is dropped, so undoing ends at "1" and not
    // at the empty note.
    for (int edit = 1; edit <= 101; ++edit)
        setNote('A', QString::number(edit));
    while (workspace->canUndo)
        workspace.send(C::Undo{});
    EXPECT_EQ(workspace.page('A').note, "1");
}
