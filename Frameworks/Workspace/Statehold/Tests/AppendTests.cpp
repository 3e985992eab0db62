/*
 * Checks how a store appends an image to a session while other work goes on: which format and
 * session it picks, how overlapping calls, cancelling and edits behave, and what a file failure
 * leaves. The fixture has one image that can be read at once and one whose pixels wait on a
 * semaphore, so a test starts an append, acts while it is held, and then releases the gate.
 */
#include <Flow/Background.h>
#include <Lensbase/ImageEncoding.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/FileFaults.h>
#include <Testing/Testing.h>

#include <QSemaphore>

using namespace lumagrid;

namespace {

struct Append : testing::Test {
    TestWorkspace workspace;
    SessionStore& store = workspace.store();
    const CaptureSession session = workspace.addSession("Demo", "A");
    const Image image = *store.image(session.frames[0]);
    /// Each reading of `slow` waits for one release of the gate.
    const std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    const Image slow{image.size(), [gate = gate, image = image] {
                         gate->acquire();
                         return image.pixels();
                     }};
};

} // namespace

TEST_F(Append, WritesTheFormatAskedForIntoTheSessionAskedFor)
{
    // This later document is the selected one, so the appends have to find `session` by its ID and
    // leave the export selection alone.
    const CaptureSession selected = workspace.addDocument("Other", "X");
    await(store.append(image, "J", "Source", {Mark{}}, 0.29, {}, session.id));
    await(store.append(image, "W", "", {}, 0.5, 80, session.id));

    const CaptureFrame jpeg = workspace.page('J');
    EXPECT_TRUE(jpeg.filename.endsWith(".jpg"));
    EXPECT_EQ(jpeg.marks.size(), 1);
    // In doubles 0.29 × 100 is 28.999999999999996, so the quality has to be rounded to 29; cutting
    // off the fraction would give 28 and other bytes.
    EXPECT_EQ(readFile(store.fileURL(jpeg)), ImageEncoding::encode(image, Netprefs::Format::jpeg, 29));
    EXPECT_TRUE(workspace.page('W').filename.endsWith(".webp"));
    // A WebP file starts with "RIFF" and four bytes of size, so its own mark stands at bytes 8 to
    // 11.
    EXPECT_EQ(readFile(store.fileURL(workspace.page('W'))).mid(8, 4), "WEBP");
    EXPECT_EQ(workspace.saved()[1].frames.size(), 3);
    EXPECT_EQ(*store.exportSelection, selected.frameIDs());

    EXPECT_EQ(failureOf([&] { await(store.append(image, "", "", {}, {}, {}, QUuid::createUuid())); }),
              "No active session.");
}

TEST_F(Append, OverlappingCallsKeepTheirOrderAndACancelledOneLeavesNothing)
{
    Running first(store.append(slow, "1", ""));
    Running second(store.append(image, "2", ""));
    settle();
    // The second image has nothing to wait for, yet it may not overtake the first, so neither page
    // is there.
    EXPECT_EQ(workspace.order(), "A");
    gate->release();
    second.result();
    EXPECT_EQ(workspace.order(), "A12");
    EXPECT_EQ(*store.selectedFrame, workspace.page('2').id);

    Running cancelled(store.append(slow, "3", ""));
    cancelled.cancel();
    EXPECT_THROW(cancelled.result(), CancellationError);
    // Lets go a reading that the cancelled append may have left waiting at the gate.
    gate->release();
    await(store.append(image, "4", ""));
    EXPECT_EQ(workspace.order(), "A124");
    EXPECT_EQ(workspace.imageFiles().size(), 4);
}

TEST_F(Append, KeepsAnEditThatIsMadeWhileTheImageIsWritten)
{
    Running appending(store.append(slow, "B", ""));
    store.rename("Renamed");
    gate->release();
    appending.result();
    workspace.reopen();
    EXPECT_EQ(workspace->current()->name, "Renamed");
    EXPECT_EQ(workspace.order(), "AB");
}

TEST_F(Append, AFailureAtAnyStepLeavesEverythingAsItWas)
{
    const QStringList files = filesIn(store.root);
    // Fails the first file operation, then the second and so on. The loop ends with the first
    // append that finishes before its fault is reached, which is why "B" is there afterwards.
    for (int nth = 1;; ++nth) {
        const FailingFileOperation fault(nth);
        const QString failure = failureOf([&] { await(store.append(image, "B", "")); });
        ASSERT_EQ(fault.hasFailed(), !failure.isEmpty());
        if (!fault.hasFailed())
            break;
        waitForWorkers();
        EXPECT_EQ(*store.sessions, QList{session});
        EXPECT_EQ(filesIn(store.root), files);
    }
    EXPECT_EQ(workspace.order(), "AB");
}
