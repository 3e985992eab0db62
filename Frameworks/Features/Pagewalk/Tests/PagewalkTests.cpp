/*
 * Drives the page column, the clipboard copy and the history picker against a test workspace with
 * one document of four pages. Most cases send actions or real mouse, key and drop events, let the
 * store finish, and then compare the logged commands and the order of the pages. Pages are named
 * by letters, so an order reads as a string such as "BCDA". Taking the log also empties it, which
 * keeps the setup's commands out of the next comparison.
 */
#include <Pagewalk/DocumentFiles.h>
#include <Pagewalk/HistoryPagePicker.h>
#include <Pagewalk/PagewalkView.h>
#include <StateholdTestSupport/CommandLog.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Stylekit/ItemView.h>
#include <Testing/TestStore.h>
#include <Testing/Widgets.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

using namespace lumagrid;
using F = PagewalkFeature;
using C = WorkspaceCommand;

namespace {

// The store's state is built on the workspace's own shared snapshot, so an edit on one side is
// seen on the other. Members are initialised in this order, and the store needs the workspace to
// exist.
struct Pagewalk : testing::Test {
    TestWorkspace workspace;
    CaptureSession document = workspace.addDocument("Guide", "ABCD");
    CommandLog log;
    TestStore<F> store{{workspace.shared()}};

    QUuid id(char page) const { return workspace.page(page).id; }
};

} // namespace

// Checks that the order changes before the command is answered, and that the command carries the
// clamped index.
TEST_F(Pagewalk, PlacesAPageAtOnceAndWithinTheDocument)
{
    struct Case {
        char page;
        qint64 index, sent;
        const char* order;
    };
    // The cases build on each other: ABCD with A sent to 9 gives BCDA, D sent to -2 then gives
    // DBCA, and B moved from 1 to 2 gives DCBA.
    for (auto [page, index, sent, order] : {Case{'A', 9, 3, "BCDA"}, {'D', -2, 0, "DBCA"}, {'B', 2, 2, "DCBA"}}) {
        // Uses the base store's send, so that the next line can look at the state before finish()
        // runs the effects to their end.
        store.StoreOf<F>::send(F::Place{id(page), index});
        EXPECT_EQ(indexById(workspace->current()->frames, id(page)), sent);
        store.finish();
        EXPECT_EQ(workspace.order(), order);
        EXPECT_EQ(log.take(), (Commands{C::PlaceFrame{id(page), sent}}));
    }
    // None of these may send a command. A is last by now, so 7 is clamped to the place it already
    // has; the others are an unknown page, a drop without a drag, and a drop of no files.
    for (const F::Action& idle : std::vector<F::Action>{F::Place{id('A'), 7}, F::Place{QUuid::createUuid(), 0},
                                                        F::Drop{id('A')}, F::DropFiles{}})
        store.send(idle);
    EXPECT_EQ(log.take(), Commands());
}

TEST_F(Pagewalk, EachGestureSendsItsOneCommandOrOnlyTellsTheEditor)
{
    // Gives C a crop, so that ShowFullImage has something to take away.
    workspace.send(C::EditFrame{document.id, id('C'), FrameChange::Crop{FrameCrop{0.5, 0, 0.5, 1}}});
    log.take();
    // The cases below rely on both: a crop to remove, and D being selected for export so that it
    // can be taken out.
    ASSERT_TRUE(workspace.page('C').crop && workspace->exportSelection.contains(id('D')));
    struct Case {
        std::vector<F::Action> actions;
        Commands sent;
    };
    // The second Drop in the first case finds no dragged page and sends nothing. Include changes
    // the selection without a command, and the last case produces messages for the editor alone.
    for (const auto& [actions, sent] : std::vector<Case>{
             {{F::Drag{id('A')}, F::Drop{id('C')}, F::Drop{id('D')}}, {C::DropFrame{id('A'), id('C')}}},
             {{F::ShowFullImage{id('C')}}, {C::EditFrame{document.id, id('C'), FrameChange::Framing{}}}},
             {{F::Include{id('B'), false}, F::Include{id('B'), true}, F::Include{id('B'), true},
               F::Include{id('D'), false}},
              {}},
             {{F::ImportPages{}, F::ImportHistory{}, F::Collapse{}, F::NewCapture{DocumentCaptureKind::action}}, {}}}) {
        for (const F::Action& action : actions)
            store.send(action);
        store.finish();
        EXPECT_EQ(log.take(), sent);
        EXPECT_FALSE(store->draggedFrameID);
    }
    // A was dropped in front of C, which turns ABCD into BACD.
    EXPECT_EQ(workspace.order(), "BACD");
    EXPECT_FALSE(workspace.page('C').crop);
    // B was taken out and then put in twice; D was taken out once.
    EXPECT_TRUE(workspace->exportSelection.contains(id('B')) && !workspace->exportSelection.contains(id('D')));
    EXPECT_EQ(store.received<F::Delegate::UploadImages>().size() + store.received<F::Delegate::ImportHistory>().size()
                  + store.received<F::Delegate::Collapse>().size(),
              3U);
    ASSERT_EQ(store.received<F::Delegate::NewCapture>().size(), 1U);
    EXPECT_EQ(store.received<F::Delegate::NewCapture>()[0].kind, DocumentCaptureKind::action);

    // Without a selected session Place finds no document and ShowFullImage has no session to name,
    // so neither sends anything.
    workspace.edit([](WorkspaceSnapshot& snapshot) { snapshot.selectedSession.reset(); });
    store.send(F::Place{id('A'), 3});
    store.send(F::ShowFullImage{id('A')});
    store.finish();
    EXPECT_EQ(log.take(), Commands());
}

// Goes through both answers, and through both notes on what happens to the screenshot.
TEST_F(Pagewalk, DeletingAPageAsksFirstNamingWhatGoesWithCancelTheDefault)
{
    PagewalkView view(store);
    view.resize(184, 700);
    view.show();
    store.send(F::Delete{id('B')});
    settle();
    ASSERT_TRUE(findControl("Delete page 2, “B”?"));
    EXPECT_TRUE(findControl("Its screenshot is deleted. That cannot be undone."));
    // Return presses the default button. As that is Cancel, the question goes away and no page is
    // deleted.
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    store.finish();
    EXPECT_EQ(log.take(), Commands());
    EXPECT_FALSE(store->unconfirmedDeletion);
    EXPECT_EQ(workspace.order(), "ABCD");

    const QUuid shared = id('C');
    // The copy shares C's screenshot, so the note must now say that the file stays.
    workspace.send(C::DuplicateFrame{shared});
    log.take();
    store.send(F::Delete{shared});
    settle();
    EXPECT_TRUE(findControl("Its screenshot stays, as another page or session uses it. That cannot be undone."));
    store.send(F::ConfirmDeletion{true});
    store.finish();
    EXPECT_EQ(log.take(), (Commands{C::DeleteFrame{shared}}));
    // The letters read as before because the copy of C remains where the deleted page was.
    EXPECT_EQ(workspace.order(), "ABCD");
}

TEST_F(Pagewalk, SelectsAtOnceAndTellsTheEditorAfterTheAnswer)
{
    // The selection must be in the workspace right after send, while the message to the editor has
    // to wait for finish().
    store.StoreOf<F>::send(F::SelectFrame{id('C')});
    EXPECT_EQ(workspace->selectedFrame, id('C'));
    EXPECT_TRUE(store.received<F::Delegate::SelectedFrame>().empty());
    store.finish();
    EXPECT_EQ(store.received<F::Delegate::SelectedFrame>().size(), 1U);
}

// Uses real mouse events, since the place of the drop depends on where in the row the pointer is.
TEST_F(Pagewalk, ARowIsDraggedInFrontOfAnotherWithoutBeingClicked)
{
    PagewalkView view(store);
    view.resize(184, 700);
    view.show();
    auto* list = dynamic_cast<ItemView*>(findControl("Pages"));
    struct Case {
        int from, over, beyondMiddle;
        const char* order;
    };
    // Above a row's middle means in front of it, below means behind it. A goes in front of C for
    // BACD, D in front of B for DBAC, D behind C for BACD again, and A dropped on itself changes
    // nothing.
    for (auto [from, over, beyondMiddle, order] :
         {Case{0, 2, -20, "BACD"}, {3, 0, -20, "DBAC"}, {0, 3, 20, "BACD"}, {1, 1, 20, "BACD"}}) {
        const QPoint to = list->itemRect(over).center() + QPoint(0, beyondMiddle);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->itemRect(from).center());
        QTest::mouseMove(list->viewport(), to);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
        store.finish();
        EXPECT_EQ(workspace.order(), order);
    }
    // Press and release also make up a click, which would select the page; a drag must not count
    // as one.
    EXPECT_TRUE(store.received<F::SelectFrame>().empty());
}

TEST_F(Pagewalk, TakesOnlyImageFilesFromADropAndNeverMovesThem)
{
    PagewalkView view(store);
    const auto drop = [&](const QMimeData& content) {
        // Offers copy and move with Shift held, by which a user asks for a move. The answer must
        // still be a copy, or the source could delete its files.
        QDragEnterEvent enter({5, 5}, Qt::CopyAction | Qt::MoveAction, &content, Qt::LeftButton, Qt::ShiftModifier);
        QDropEvent event({5, 5}, Qt::CopyAction | Qt::MoveAction, &content, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&view, &enter);
        QApplication::sendEvent(&view, &event);
        store.finish();
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    QMimeData content;
    // A path given as plain text is no file, so the drop is refused.
    content.setText("/a.png");
    EXPECT_EQ(drop(content), Qt::IgnoreAction);
    // The text file, the folder and the web address are left out. The ending counts in capitals
    // too, and %20 becomes a space in the path.
    content.setUrls({QUrl("file:///b.JPG"), QUrl("file:///notes.txt"), QUrl("file:///tmp/"),
                     QUrl("https://example.com/c.png"), QUrl("file:///a%20b.png")});
    EXPECT_EQ(drop(content), Qt::CopyAction);
    EXPECT_EQ(log.take(), (Commands{C::ImportFiles{{"/b.JPG", "/a b.png"}}}));
}

TEST_F(Pagewalk, CopiesThePageAsItIsExportedOrLeavesTheClipboard)
{
    const auto copied = [&](const CaptureFrame& page) {
        await(DocumentFiles::liveValue().copyPage(*workspace.shared(), page));
        return QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"));
    };
    CaptureFrame page = workspace.page('A');
    // Keeps the right half, so a picture 32 wide comes from a page of 64.
    page.crop = {0.5, 0, 0.5, 1};
    // The mark covers the right end of the cropped picture: x = 28 is black there, while x = 4
    // keeps the page's colour.
    page.marks = {{.kind = Mark::Kind::redact, .x = 0.75, .width = 0.25, .height = 1}};
    const QImage picture = copied(page);
    ASSERT_EQ(picture.size(), QSize(32, 40));
    EXPECT_EQ(picture.pixelColor(4, 20), TestWorkspace::colorOf('A'));
    EXPECT_EQ(picture.pixelColor(28, 20), QColor(Qt::black));

    // This crop lies wholly outside the page, so there is nothing to copy and the earlier picture
    // stays on the clipboard. The same holds for a missing file below.
    page.crop = {2, 2, 1, 1};
    EXPECT_EQ(copied(page), picture);
    EXPECT_EQ(copied({.filename = "gone.png"}), picture);
}

TEST_F(Pagewalk, ThePickerListsFinishedCapturesAndTicksOnlyWhatDiffers)
{
    workspace.addSession("Empty", "");
    workspace.addSession("Run", "XYZ");
    workspace.addSession("Going", "Q");
    // A copy, so that marking a run as going on does not reach the workspace itself.
    WorkspaceSnapshot snapshot = *workspace.shared();
    snapshot.run.running = true;
    QList<QUuid> selection;
    HistoryPagePicker picker(
        [&](QUuid frame, bool on) {
            // Both branches of the conditional must have type void, hence the cast around
            // removeAll. The picker is captured by reference before it is constructed, which works
            // because the callback runs on later clicks.
            on ? selection.append(frame) : void(selection.removeAll(frame));
            picker.setValue(snapshot, selection);
        },
        nullptr, nullptr);
    picker.setValue(snapshot, selection);
    picker.show();
    auto* list = dynamic_cast<ItemView*>(findControl("Sessions"));
    const auto click = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->itemRect(row).center());
    };
    // Of the sessions just "Run" is left: one is empty, one is still being captured, and the
    // document is not offered.
    ASSERT_EQ(list->count(), 1);
    EXPECT_FALSE(findControl("Add selected Frames")->isEnabled());

    list->reveal(0);
    // Expanding the session adds its three frames below it, so one row becomes four.
    QTest::keyClick(list, Qt::Key_Right);
    ASSERT_EQ(list->count(), 4);
    click(3);
    EXPECT_TRUE(findControl("1 frame selected"));
    // Z is already ticked, so a click on the session adds X and Y behind it and leaves Z alone.
    // With all three ticked, the next click clears them.
    click(0);
    EXPECT_EQ(selection, (QList{id('Z'), id('X'), id('Y')}));
    EXPECT_TRUE(findControl("3 frames selected"));
    click(0);
    EXPECT_TRUE(selection.isEmpty());
}

TEST(PageCaption, CountsOneAnnotationInTheSingular)
{
    struct Case {
        int marks;
        bool framed;
        const char* caption;
    };
    for (auto [marks, framed, caption] : {Case{0, false, "0 annotations"},
                                          {1, false, "1 annotation"},
                                          {2, false, "2 annotations"},
                                          {1, true, "Framed · 1 annotation"},
                                          {3, true, "Framed · 3 annotations"}}) {
        CaptureFrame page{.marks = QList<Mark>(marks)};
        // A crop with default values still counts as framed.
        if (framed)
            page.crop = FrameCrop{};
        EXPECT_EQ(PagewalkView::caption(page), caption);
    }
}
