/*
 * Drives the history's reducer and the views on it through a test store, and checks which commands
 * and delegates come out. `log.take()` hands over the commands since the last call, so a table of
 * cases can share one store. Delegates pile up in `store.received` instead, so those tests compare
 * only what was added since a remembered size. Views are operated by the names of their controls,
 * after `settle` has let them catch up.
 */
#include <Rewindlog/HistoryFrameImporter.h>
#include <Rewindlog/HistoryView.h>
#include <Rewindlog/ResultsView.h>
#include <StateholdTestSupport/CommandLog.h>
#include <Storage/IdentifierList.h>
#include <Stylekit/DateText.h>
#include <Testing/ManualClock.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace lumagrid;
using History = RewindlogFeature;
using C = WorkspaceCommand;

namespace {

// Three linked sessions: Newest is selected and active and belongs to the document Guide, while
// Older points to Newest, which is no document. The order of declaration matters, since each
// initializer uses the identifier of a session above it.
struct RewindlogTest : testing::Test {
    const CaptureSession guide{.name = "Guide", .isDocument = true, .frames = {{.title = "Page"}}};
    const CaptureSession newest{
        .name = "Newest", .frames = {{.title = "One"}, {.title = "Two"}}, .documentID = guide.id};
    const CaptureSession older{.name = "Older",
                               .frames = {{.title = "Old"}, {.title = "Aged"}},
                               .sourceLabel = "Mail",
                               .documentID = newest.id};
    CommandLog log;
    const TestStore<History> store{{Shared(WorkspaceSnapshot{
        .sessions = {newest, older, guide}, .selectedSession = newest.id, .activeSession = newest.id})}};

    void setRunning(bool running) const { store.bind (&History::State::setRunning)(running); }

    // The caller has to keep the returned pointer, because the view and its controls go away with
    // it.
    template <class View> std::unique_ptr<View> show() const
    {
        auto view = std::make_unique<View>(store);
        view->resize(900, 600);
        view->show();
        settle();
        return view;
    }

    static void doubleClick(const QString& name)
    {
        // A fatal assertion leaves only this helper, so the calling test goes on after a missing
        // item.
        const QAccessibleInterface* item = findItem(name);
        ASSERT_TRUE(item);
        // The accessible rectangle is in screen coordinates, while the click needs those of the
        // window.
        QTest::mouseDClick(item->window(), Qt::LeftButton, {}, item->window()->mapFromGlobal(item->rect().center()));
        settle();
    }
};

} // namespace

// While a run is on, Newest can be neither made into a document, opened as one nor added to one,
// but Older can. Stopping the run frees Newest, whose document is Guide. `OpenSession` is the
// exception, sent even for the session being recorded.
TEST_F(RewindlogTest, DocumentActionsSpareTheSessionBeingRecorded)
{
    struct Case {
        History::Action action;
        bool running;
        Commands commands;
    };
    int number = 0;
    // Older has a document identifier, but it leads to Newest, so there is nothing to open. Adding
    // to Newest or to an unknown identifier is refused for the same reason: neither is a document.
    for (const auto& [action, running, commands] :
         {Case{History::CreateSessionDocument{newest.id}, true, {}},
          {History::CreateSessionDocument{older.id}, true, {C::MakeDocumentFromSession{older.id}}},
          {History::OpenSession{newest.id}, true, {C::MakeDocumentFromSession{newest.id}}},
          {History::OpenSessionDocument{newest.id}, true, {}},
          {History::OpenSessionDocument{newest.id}, false, {C::SelectSession{guide.id}}},
          {History::OpenSessionDocument{older.id}, false, {}},
          {History::AddToDocument{newest.id, guide.id}, true, {}},
          {History::AddToDocument{older.id, newest.id}, false, {}},
          {History::AddToDocument{older.id, QUuid::createUuid()}, false, {}},
          {History::AddToDocument{older.id, guide.id},
           true,
           {C::SelectSession{guide.id}, C::AddHistoryFrames{idsOf(older.frames)}}}}) {
        SCOPED_TRACE(++number);
        setRunning(running);
        const size_t opened = store.received<History::Delegate>().size();
        store.send(action);
        EXPECT_EQ(log.take(), commands);
        // One delegate follows however many commands were sent, as with the two for
        // `AddToDocument`, and none follows a refused action.
        EXPECT_EQ(store.received<History::Delegate>().size() - opened, commands.empty() ? 0 : 1);
    }
}

// Choosing the selected session sends nothing. An import without ticks still sends its command and
// reports back, and cancelling reaches only the parent.
TEST_F(RewindlogTest, SelectingAndImportingSendOnlyWhatIsNeeded)
{
    using enum History::Delegate;
    struct Case {
        History::Action action;
        Commands commands;
        std::vector<History::Delegate> delegates;
    };
    int number = 0;
    for (const auto& [action, commands, delegates] :
         {Case{History::SelectSession{newest.id}, {}, {}},
          {History::SelectSession{older.id}, {C::SelectSession{older.id}}, {}},
          {History::ImportSelection{}, {C::AddHistoryFrames{}}, {imported}},
          {History::CancelImport{}, {}, {cancelImport}},
          {History::CreateDocument{}, {C::MakeDocument{}}, {openDocument}}}) {
        SCOPED_TRACE(++number);
        const size_t before = store.received<History::Delegate>().size();
        store.send(action);
        EXPECT_EQ(log.take(), commands);
        const std::vector<History::Delegate> received = store.received<History::Delegate>();
        // Skips the delegates of earlier cases, so order and number are compared for this action
        // alone.
        EXPECT_EQ(std::vector(received.begin() + qsizetype(before), received.end()), delegates);
    }
}

// Holds back the answer to the second of two commands to show that the delegate waits for it and
// not just for the selection.
TEST_F(RewindlogTest, TheEditorOpensOnlyOnceTheLastCommandIsAnswered)
{
    // Answers like the store, which keeps the selection between commands; the frames wait.
    QUuid selected = newest.id;
    Promise<WorkspaceResponse> answer;
    std::optional<WorkspaceSnapshot> held;
    // Selections are answered at once. The command with the frames gets a promise that the test
    // resolves later.
    dependency<WorkspaceClient>().execute = [&](const WorkspaceCommand& command, WorkspaceSnapshot sent) {
        if (const auto* select = command.value.as<C::SelectSession>())
            selected = select->id;
        // Each answer carries the selection last asked for, so the reply about the frames does not
        // bring back the earlier session.
        sent.selectedSession = selected;
        if (!command.is<C::AddHistoryFrames>())
            return ready(WorkspaceResponse{sent.revision, sent});
        held = sent;
        return answer.wait();
    };
    store.send(History::AddToDocument{older.id, guide.id});
    // Once the snapshot is held, the first command is answered and the second is pending, which is
    // the moment when no delegate may have been sent.
    ASSERT_TRUE(eventually([&] { return held.has_value(); }));
    EXPECT_TRUE(store.received<History::Delegate>().empty());
    answer.resolve(WorkspaceResponse{held->revision, *held});
    EXPECT_TRUE(eventually([&] { return !store.received<History::Delegate>().empty(); }));
    EXPECT_EQ(store.received<History::Delegate>(), std::vector{History::Delegate::openDocument});
    // The document must still be selected at the end, since `openDocument` means the selected
    // session.
    EXPECT_EQ(store->selectedSession(), guide.id);
}

TEST_F(RewindlogTest, TheImporterOffersOtherCapturesAndKeepsTheOrderOfTicking)
{
    const auto importer = show<HistoryFrameImporter>();
    // The selected session and the document are not offered. "Old" is missing for another reason:
    // its session has not been unfolded yet.
    EXPECT_FALSE(findItem("Newest") || findItem("Guide") || findItem("Old"));
    EXPECT_FALSE(findControl("Add 0 selected frames")->isEnabled());
    // Pressing "Older" unfolds it. "Old" and "Aged" are then ticked and "Old" is unticked, which
    // leaves one frame.
    for (const char* name : {"Older", "Old", "Aged", "Old"})
        press(name);
    EXPECT_TRUE(findControl("Add 1 selected frame"));
    for (const char* name : {"Old", "Add 2 selected frames"})
        press(name);
    // "Old" was ticked again after "Aged" and so moved to the end, which puts the second frame
    // before the first.
    EXPECT_EQ(log.take(), (Commands{C::AddHistoryFrames{{older.frames[1].id, older.frames[0].id}}}));
    // The import has emptied the ticks, so this makes a new one for "Cancel" to clear.
    for (const char* name : {"Old", "Cancel"})
        press(name);
    EXPECT_TRUE(store->importedSelection.isEmpty());
    EXPECT_EQ(store.received<History::Delegate>(),
              std::vector({History::Delegate::imported, History::Delegate::cancelImport}));
}

TEST_F(RewindlogTest, ARunLocksTheDetailButNotItsTicks)
{
    const auto view = show<HistoryView>();
    // Newest has no failed addresses, and as it already has a document, the view does not offer to
    // create one.
    EXPECT_FALSE(findControl("Failed URLs") || findControl("Create Document"));
    setRunning(true);
    // The two ticks must work during the run. The document buttons must not, and neither must the
    // double click that would open the preview.
    for (const char* name : {"Select One", "Select Two", "Open Document", "Add to Document…"})
        press(name);
    doubleClick("Two");
    EXPECT_TRUE(findControl("Deselect All"));
    EXPECT_FALSE(QApplication::activePopupWidget() || store->preview.isPresented);
    press("Mail");
    // The log covers everything since the view was shown, so a single selection also proves that
    // the locked buttons sent nothing. "Mail" is the row of Older, shown by its source label.
    EXPECT_EQ(log.take(), (Commands{C::SelectSession{older.id}}));
}

TEST_F(RewindlogTest, ASessionIsDeletedOnlyAfterAYesAndNamesWhatGoes)
{
    CaptureSession mail = older;
    // The copy keeps its identifier and gets three frames, the number that the question has to
    // name.
    mail.frames = {{.filename = "a.png"}, {.filename = "b.png"}, {.filename = "c.png"}};
    store.bind (&History::State::setSessions)(QList{newest, mail, guide});
    const auto view = show<HistoryView>();
    // Return declines just as Escape does, so a hasty key press cannot delete. Each round asks
    // anew, because an answer ends the question.
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        store.send(History::DeleteSession{mail.id});
        settle();
        EXPECT_TRUE(findControl("Delete “Mail”?") && findControl("Its 3 screenshots are deleted."));
        QTest::keyClick(QApplication::activeModalWidget(), answer);
        settle();
        EXPECT_FALSE(QApplication::activeModalWidget());
    }
    EXPECT_EQ(log.take(), Commands());
    store.send(History::DeleteSession{mail.id});
    settle();
    // Only the button itself sends the command, and the pending identifier is gone afterwards.
    press("Delete");
    EXPECT_EQ(log.take(), (Commands{C::DeleteSession{mail.id}}));
    EXPECT_FALSE(store->unconfirmedDeletion);
}

TEST(HistoryLimit, CountsOneSessionInTheSingular)
{
    for (auto [kept, text] :
         {std::pair{qint64(1), "Lumagrid keeps up to 1 session."}, {30, "Lumagrid keeps up to 30 sessions."}}) {
        const TestStore<History> store{{Shared(WorkspaceSnapshot{.preferences = {.maxSessions = kept}})}};
        const HistoryView view(store);
        const QList<QLabel*> labels = view.findChildren<QLabel*>();
        EXPECT_TRUE(std::ranges::any_of(labels, [&](const QLabel* label) {
            // The space after the sentence shows that more text follows in the same label, which
            // the test leaves open.
            return label->text().startsWith(QString(text) + ' ');
        })) << kept;
    }
}

// Positions stand in for the title: a wider gap between two rows means that one lies between them.
// Midnight belongs to the day it begins, so "After" and "At" share a day, while "Before", a minute
// earlier, and "Evening", at 22:00, share the previous one.
TEST_F(RewindlogTest, ADaysTitleStandsOnlyBetweenSessionsOfDifferentDays)
{
    const Date midnight = Date::from(QDate(2025, 3, 10).startOfDay());
    store.send(History::Reloaded{{{.createdAt = midnight + 60, .sourceLabel = "After"},
                                  {.createdAt = midnight, .sourceLabel = "At"},
                                  {.createdAt = midnight + -60, .sourceLabel = "Before"},
                                  {.createdAt = midnight + -7200, .sourceLabel = "Evening"}}});
    const auto view = show<HistoryView>();
    const auto top = [](const QString& name) { return findItem(name)->rect().top(); };
    EXPECT_GT(top("Before") - top("At"), top("At") - top("After"));
    EXPECT_EQ(top("Evening") - top("Before"), top("At") - top("After"));
}

TEST_F(RewindlogTest, ARowCountsOneFrameAndItsDayMovesOnAtMidnight)
{
    // Installed before the session and the view are made, so that both go by the manual time.
    ManualClock& clock = ManualClock::install();
    const Date created = Date::from(clock.date());
    store.send(History::Reloaded{{{.createdAt = created, .frames = {{}}, .sourceLabel = "Fresh"}}});
    const auto view = show<HistoryView>();
    const auto part = [](int index) {
        // The description is split at its dots: part 0 is the day and part 3 the number of frames.
        return findItem("Fresh")->text(QAccessible::Description).section(" · ", index, index);
    };
    const auto day = [&] { return part(0); };
    EXPECT_EQ(part(3), "1 frame");
    // The clock moves on a day after each check, so the same row reads today, then yesterday, then
    // its date, without being loaded again.
    for (const QString& title : {QString("Today"), QString("Yesterday"), dayText(created.toDateTime().date())}) {
        EXPECT_TRUE(eventually([&] { return day() == title; })) << qPrintable(day());
        clock.advance(24 * 3600);
    }
}

TEST_F(RewindlogTest, AResultTileIsTickedByAClickAndOnlyPreviewedByTwo)
{
    const auto view = show<ResultsView>();
    EXPECT_FALSE(findControl("Export ZIP")->isEnabled());
    press("One");
    // The double click opens the preview and must leave "Two" unticked, so only the frame of "One"
    // is selected.
    doubleClick("Two");
    EXPECT_EQ(store->exportSelection(), QSet{newest.frames[0].id});
    EXPECT_TRUE(store->preview.isPresented);
    EXPECT_TRUE(findControl("Export ZIP")->isEnabled());
    // An export in progress disables the button although a frame is still ticked.
    store.bind (&History::State::setExportInProgress)(true);
    EXPECT_FALSE(findControl("Export ZIP")->isEnabled());
}
