/*
 * Checks the documents list by sending actions to a store and comparing the commands that reach
 * the log; some tests also drive a DocumentsLibrary widget over the same store. Most share a
 * fixture with three documents and one plain capture session, while the chain test runs against a
 * TestWorkspace that answers. Taking from the log also empties it, so each take covers what was
 * sent since the one before. Work that waits for an answer is brought to its end with finish(),
 * and widgets get time to follow with settle().
 */
#include <Documents/DocumentsLibrary.h>
#include <Export/DocumentBatchExport.h>
#include <Pagewalk/DocumentFiles.h>
#include <StateholdTestSupport/CommandLog.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Storage/Error.h>
#include <Storage/IdentifierList.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace lumagrid;
using Documents = DocumentsFeature;
using C = WorkspaceCommand;

namespace {

struct DocumentsTest : testing::Test {
    const CaptureSession guide{.name = "Setup guide", .isDocument = true, .frames = {CaptureFrame()}};
    const CaptureSession blank{.name = "Blank Guide", .isDocument = true};
    const CaptureSession notes{.name = "Notes", .isDocument = true, .frames = {CaptureFrame()}};
    // The name contains "guide" but this is no document, so a search or a deletion that looked at
    // names alone would wrongly include it.
    const CaptureSession capture{.name = "guide shots"};
    // Declared before the store, so it exists while the store is built and is destroyed after it.
    CommandLog log;
    const TestStore<Documents> store{{Shared(WorkspaceSnapshot{.sessions = {guide, capture, blank, notes}})}};

    void search(const QString& query) const { store.bind (&Documents::State::query)(query); }
};

} // namespace

TEST_F(DocumentsTest, BulkDeletionSparesWhatTheSearchHides)
{
    store.send(Documents::SelectAll{true});
    // The leading space counts as part of the query, so not even Notes matches. The ticks have to
    // outlast this empty list.
    search(" Notes");
    EXPECT_TRUE(store->documents().isEmpty());
    // Case is ignored, so this lists Setup guide and Blank Guide. The deletion below names those
    // two and spares Notes, which is ticked but hidden.
    search("GUIDE");
    store.send(Documents::DeleteSelected{});
    EXPECT_EQ(log.take(), Commands());
    store.send(Documents::ConfirmDeletion{true});
    EXPECT_EQ(log.take(), (Commands{C::DeleteSession{guide.id}, C::DeleteSession{blank.id}}));
    // Notes was ticked by SelectAll and is not deleted, yet no tick is left at the end.
    EXPECT_TRUE(store->selection.isEmpty());
}

TEST_F(DocumentsTest, DeletesOnlyAfterAYesThatTheQuestionNamesAndUnticksWhatWent)
{
    // The first document holds a.png and b.png, the second b.png alone. Deleting the first removes
    // a.png and keeps the shared b.png, deleting both removes 2 files, and deleting the second
    // alone removes none. The three notes below follow from this.
    store.bind (&Documents::State::setSessions)(QList<CaptureSession>{
        {.name = "Setup guide", .isDocument = true, .frames = {{.filename = "a.png"}, {.filename = "b.png"}}},
        {.name = "Notes", .isDocument = true, .frames = {{.filename = "b.png"}}},
        capture});
    const QList<QUuid> ids = idsOf(store->documents());
    DocumentsLibrary library(store);
    library.resize(900, 600);
    library.show();
    store.send(Documents::SelectAll{true});
    const char* sharedOne = "One screenshot stays, as another session or document uses it.";
    // Without a key, the answer is the button "Delete".
    struct Case {
        Documents::Action ask;
        QString title, note;
        std::optional<Qt::Key> key;
        Commands sent;
    };
    // Escape and Return must both leave the documents alone, so a click on Delete is what sends
    // the command. The row that deletes comes last, because the rows share one store and the
    // earlier ones need both documents.
    for (const auto& [ask, title, note, key, sent] : {
             Case{Documents::DeleteDocument{ids[0]},
                  "Delete “Setup guide”?",
                  QString("Its screenshot is deleted. ") + sharedOne,
                  Qt::Key_Escape,
                  {}},
             {Documents::DeleteSelected{},
              "Delete 2 documents?",
              "Their 2 screenshots are deleted.",
              Qt::Key_Return,
              {}},
             {Documents::DeleteDocument{ids[1]}, "Delete “Notes”?", sharedOne, {}, {C::DeleteSession{ids[1]}}},
         }) {
        store.send(ask);
        // The sheet has to be open before it is looked up as the modal widget; the second settle
        // lets it close again.
        settle();
        QWidget* sheet = QApplication::activeModalWidget();
        ASSERT_TRUE(sheet && findControl(title) && findControl(note)) << title.toStdString();
        if (key)
            QTest::keyClick(sheet, *key);
        else
            for (QPushButton* button : sheet->findChildren<QPushButton*>())
                if (button->text() == "Delete")
                    button->click();
        settle();
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(log.take(), sent) << title.toStdString();
    }
    // Both documents were ticked at the start. Just the second was deleted, so just its tick goes.
    EXPECT_EQ(store->selection, QSet{ids[0]});
}

TEST_F(DocumentsTest, AnAnswerDropsTheTicksOfWhatIsGone)
{
    store.send(Documents::SelectAll{true});
    // The answer is a copy of the present snapshot with nothing but its sessions replaced, so the
    // lost ticks can be put down to the missing sessions.
    WorkspaceSnapshot answer = store->workspace();
    answer.sessions = {notes};
    store.send(WorkspaceResponse{.snapshot = answer});
    EXPECT_EQ(store->selection, QSet{notes.id});
}

TEST_F(DocumentsTest, MakesADocumentOnlyOfSomethingAndInTheOrderOfPicking)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    store.send(Documents::CreateFromImages{});
    // This pick comes before the history is asked for. The confirmation below must still send
    // nothing, so an early pick does not carry over.
    store.send(Documents::ToggleHistoryFrame{c, true});
    store.send(Documents::CreateFromHistory{});
    store.send(Documents::ConfirmHistory{});
    store.send(Documents::TargetNewDocument{});
    // Blank Guide has no frames, so there is nothing to export and the PDF settings stay closed.
    store.send(Documents::ExportPDF{blank.id});
    EXPECT_FALSE(store->choosingHistory || store->export_.configurePDF);
    EXPECT_EQ(log.take(), Commands());

    // The picks run c, b, a. Picking b again keeps its first place, and dropping c leaves b, a,
    // which is the order the command must carry.
    for (const auto [id, on] : {std::pair{c, true}, {b, true}, {a, true}, {b, true}, {c, false}})
        store.send(Documents::ToggleHistoryFrame{id, on});
    store.send(Documents::ConfirmHistory{});
    EXPECT_EQ(log.take(), (Commands{C::CreateDocument{"Untitled Document", {}, {b, a}}}));
    EXPECT_EQ(store.received<Documents::Delegate::OpenDocument>().size(), 1);
}

TEST_F(DocumentsTest, RenamesToTheTrimmedTextUnlessThatIsEmpty)
{
    // The first text trims to nothing and sends no command, the second trims to "Manual". Both end
    // the renaming, and the name is still "Notes" when the second round begins.
    for (const QString text : {"  ", " Manual \n"}) {
        store.send(Documents::BeginRename{notes.id});
        EXPECT_EQ(store->renameText, "Notes");
        store.bind (&Documents::State::renameText)(text);
        store.send(Documents::CommitRename{});
        EXPECT_FALSE(store->renaming);
    }
    EXPECT_EQ(log.take(), (Commands{C::RenameSession{notes.id, "Manual"}}));
}

TEST_F(DocumentsTest, ExportsOneBatchAtATimeWithItsProgressAndReportsItsFailure)
{
    std::optional<Promise<std::optional<QString>>> folder;
    QList<QList<QUuid>> batches;
    ExportProgress progress;
    // Stands in for the real export: it notes the ids, hands the progress callback to the test and
    // waits on a promise that the test holds, so the batch runs until the test ends it. Each batch
    // gets a fresh promise through emplace.
    dependency<DocumentBatchExportClient>().exportPDFs = [&](auto, QList<QUuid> ids, auto, ExportProgress report) {
        batches.append(ids);
        progress = report;
        return folder.emplace().wait();
    };
    DocumentsLibrary library(store);
    library.resize(900, 600);
    library.show();

    press("Select Blank Guide");
    // With Blank Guide alone ticked there is no page to export.
    EXPECT_FALSE(findControl("Export PDF")->isEnabled());
    press("Select Setup guide");
    press("Select Notes");
    press("Export PDF");
    EXPECT_FALSE(findControl("Export PDF"));
    progress(1);
    settle();
    // The batch is given three ids, but the total is 2, since Blank Guide has no pages to add.
    EXPECT_TRUE(findControl("Processing PDF... 1/2"));
    // A second request during a running batch must not start another, so the list of batches still
    // has one entry.
    store.send(Documents::ExportSelectedPDFs{});
    EXPECT_EQ(batches, QList<QList<QUuid>>({{guide.id, blank.id, notes.id}}));

    // Its documents stay until it ends, and the others can go.
    store.send(Documents::DeleteDocument{notes.id});
    store.send(Documents::DeleteSelected{});
    EXPECT_FALSE(store->unconfirmedDeletion);
    settle();
    ASSERT_TRUE(findControl("Delete"));
    EXPECT_FALSE(findControl("Delete")->isEnabled());

    // Ends the first batch with a failure. Its message becomes the error of the state, and export
    // and deletion are open again.
    folder->reject(std::make_exception_ptr(Error("The disk is full.")));
    store.finish();
    EXPECT_EQ(store->error(), "The disk is full.");
    EXPECT_TRUE(findControl("Export PDF")->isEnabled());
    store.send(Documents::DeleteDocument{notes.id});
    EXPECT_TRUE(store->unconfirmedDeletion);
    store.send(Documents::ConfirmDeletion{false});

    store.bind (&Documents::State::setError)(std::nullopt);
    press("Export PDF");
    // The promise of this batch is never settled, so the cancel alone has to end it. It is
    // reported as a status and not as an error.
    press("Cancel");
    store.finish();
    EXPECT_TRUE(findControl("Export PDF"));
    EXPECT_EQ(store->status(), "Export cancelled");
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(batches.size(), 2);

    // All three documents are still ticked here. A tick box that worked would bring the count down
    // to 2, so "3 selected" shows that the ticks are locked while the workspace is running.
    store.bind (&Documents::State::setRunning)(true);
    press("Select Notes");
    press("Delete");
    EXPECT_TRUE(findControl("3 selected"));
}

TEST(DocumentsChain, EachFollowUpWaitsForTheAnswerItReads)
{
    TestWorkspace workspace;
    const CaptureSession guide = workspace.addDocument("Guide", "AB");
    workspace.addSession("Shots", "C");
    CommandLog log;
    const TestStore<Documents> store{{workspace.shared()}};

    // Names the send of StoreOf explicitly instead of the TestStore's own, so that the state
    // before the answer can be seen: the delegate has heard nothing until finish().
    store.StoreOf<Documents>::send(Documents::NewCapture{DocumentCaptureKind::website});
    EXPECT_TRUE(store.received<Documents::Delegate::NewCapture>().empty());
    store.finish();
    const CaptureSession made = *workspace->current();
    EXPECT_EQ(made.name, "Untitled Document");
    EXPECT_TRUE(made.isDocument == true && made.frames.isEmpty());
    const Commands sent = log.take();
    // The second command carries the id of the session that the first one made, so it has to wait
    // for that answer.
    EXPECT_EQ(sent, (Commands{C::NewSession{"Untitled Document", true}, C::SetCaptureTarget{made.id, std::nullopt}}));
    const auto told = store.received<Documents::Delegate::NewCapture>();
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].kind, DocumentCaptureKind::website);

    store.StoreOf<Documents>::send(Documents::ExportPDF{guide.id});
    // The settings may open only once the guide is the selected session, so they are still closed
    // before the answer to SelectSession.
    EXPECT_FALSE(store->export_.configurePDF);
    store.finish();
    EXPECT_TRUE(store->export_.configurePDF);
    EXPECT_EQ(workspace->selectedSession, guide.id);
    EXPECT_EQ(log.take(), (Commands{C::SelectSession{guide.id}}));
}

TEST_F(DocumentsTest, TheEmptyListSaysWhyAndSelectAllFollowsWhatIsListed)
{
    {
        // The only session here is no document, so the list is empty without any search. The block
        // ends this library before the next is built, so its labels cannot be found by the later
        // checks.
        const TestStore<Documents> bare{{Shared(WorkspaceSnapshot{.sessions = {capture}})}};
        DocumentsLibrary library(bare);
        library.resize(900, 600);
        library.show();
        EXPECT_TRUE(findControl("No documents yet"));
    }
    DocumentsLibrary library(store);
    library.resize(900, 600);
    library.show();
    auto* all = dynamic_cast<QCheckBox*>(findControl("Select all"));
    ASSERT_TRUE(all);
    struct Case {
        const char* query;
        const char* ticked;
        bool on;
        const char* notice;
    };
    // The rows build on each other. With "zzz" nothing is listed, so pressing Select all leaves it
    // unticked; with no query it ticks all three; unticking Notes clears it; and "guide" lists two
    // documents that are still ticked, so it shows as ticked without a press.
    for (auto [query, ticked, on, notice] : {Case{"zzz", "Select all", false, "No matching documents"},
                                             {"", "Select all", true, nullptr},
                                             {"", "Select Notes", false, nullptr},
                                             {"guide", nullptr, true, nullptr}}) {
        search(query);
        if (ticked)
            press(ticked);
        EXPECT_EQ(all->isChecked(), on) << query << ticked;
        EXPECT_EQ(findControl("No matching documents") != nullptr, notice != nullptr) << query;
        EXPECT_FALSE(findControl("No documents yet"));
    }
}
