/*
 * Builds documents from files, history frames and finished runs, and checks their pages together
 * with the image files behind them. The fixture writes its input into the workspace's scratch
 * folder, sends commands as the interface would, and compares the result in memory with what was
 * saved. `returnFrames` goes to the store directly, because it plays the end of a run. Several
 * tests make a file unreadable or an operation fail halfway, and then count image files to see
 * that nothing was left over or lost.
 */
#include <DesktopTestSupport/FakeDesktop.h>
#include <StateholdTestSupport/TestWorkspace.h>
#include <Testing/FileFaults.h>
#include <Testing/Testing.h>

#include <QPdfWriter>

using namespace lumagrid;
using C = WorkspaceCommand;

namespace {

struct Documents : testing::Test {
    FakeDesktop& desktop = FakeDesktop::install();
    TestWorkspace workspace;

    QString picture(const QString& name) const
    {
        // Noise hardly compresses, so the files stay large enough that cutting them to a few
        // thousand bytes really removes picture data.
        QImage noise(120, 90, QImage::Format_RGB32);
        for (int index = 0; index < 120 * 90; ++index)
            noise.setPixel(index % 120, index / 120, uint(qHash(index)));
        EXPECT_TRUE(noise.save(workspace.scratchPath(name)));
        return workspace.scratchPath(name);
    }

    QString pdf(const QString& name, const QList<QSize>& pages) const
    {
        QPdfWriter writer(workspace.scratchPath(name));
        QPainter painter;
        for (const QSize page : pages) {
            writer.setPageSize(QPageSize(page, {}, QPageSize::ExactMatch));
            // A page takes the size set before it is started: `begin` starts the first one,
            // `newPage` the others. The painter is destroyed before the writer, so the file is
            // complete when the caller gets its path.
            painter.isActive() ? writer.newPage() : painter.begin(&writer);
        }
        return workspace.scratchPath(name);
    }

    QString file(const QString& name, const QByteArray& bytes) const
    {
        writeFile(workspace.scratchPath(name), bytes);
        return workspace.scratchPath(name);
    }

    /// Aims the finished run in `run` at `target`, as the end of a run does.
    void returnFrames(const CaptureSession& run, const QUuid& target, std::optional<QUuid> anchor) const
    {
        // The frames to hand over are those of the selected session, so the run is selected before
        // its target is set.
        workspace.store().selectSession(run.id);
        workspace.store().setCaptureTarget(target, anchor);
        workspace.store().returnFramesToCaptureTarget();
        // Holds after a failed return as well: the target is used up either way.
        EXPECT_EQ(workspace.store().captureTargetDocument, std::nullopt);
    }
};

} // namespace

TEST_F(Documents, ANewDocumentHasTheFilesThenCopiesOfTheHistoryFrames)
{
    const CaptureSession history = workspace.addSession("History", "ABC");
    // The unknown ID in the middle is passed over without an error, and the frames keep the order
    // in which they were asked for, C before A.
    workspace.send(C::CreateDocument{"Guide",
                                     {pdf("Report.v2.PDF", {{595, 842}, {200, 100}}), picture("Photo.jpg")},
                                     {history.frames[2].id, QUuid::createUuid(), history.frames[0].id}});
    EXPECT_EQ(workspace->error, std::nullopt);
    const CaptureSession guide = *workspace->current();
    EXPECT_EQ(workspace->selectedFrame, guide.frames[0].id);
    EXPECT_EQ(workspace->exportSelection, guide.frameIDs());
    // The history goes before any picture is read, so the new document must not depend on it.
    workspace.send(C::DeleteSession{history.id});

    QStringList pages;
    for (const CaptureFrame& page : guide.frames) {
        const QSize size = workspace->image(page).value().pixels().size();
        pages << QString("%1|%2|%3x%4").arg(page.title, page.source).arg(size.width()).arg(size.height());
    }
    // A page is drawn at 3 pixels per point, so 200 by 100 becomes 600 by 300. At that scale 842
    // points would give 2526 pixels; the long side comes out as 2400 instead, and 595 * 2400 / 842
    // is 1696. Only the last suffix is cut from a title, and only PDF pages are numbered.
    EXPECT_EQ(pages,
              (QStringList{"Report.v2 · 1|Report.v2.PDF|1696x2400", "Report.v2 · 2|Report.v2.PDF|600x300",
                           "Photo|Photo.jpg|120x90", "C||64x40", "A||64x40"}));
}

TEST_F(Documents, ABadFileEndsTheImportWithASentenceAndKeepsThePagesBeforeIt)
{
    const QString good = picture("A.png");
    QByteArray gigantic = readFile(good);
    // Bytes 16 to 23 of a PNG hold its width and height. The header now claims 60000 by 60000
    // pixels, far above the limit, while the file itself stays small.
    gigantic.replace(16, 8, QByteArray::fromHex("0000EA600000EA60"));
    const QString locked = workspace.scratchPath("locked.pdf");
    outputOf("qpdf", {"--encrypt", "user", "owner", "256", "--", pdf("open.pdf", {{200, 100}}), locked});

    for (const QString& bad :
         {file("cut.png", readFile(good).left(9000)), file("cut.jpg", readFile(picture("whole.jpg")).left(3000)),
          file("text.png", "Hello"), file("gigantic.png", gigantic), workspace.scratchPath("gone.png"), locked,
          file("broken.pdf", "%PDF-1.4 and no more")}) {
        workspace.send(C::NewSession{"Guide", true});
        const qsizetype imagesBefore = workspace.imageFiles().size();
        // The second good file is never reached, which is why one frame and one new image are
        // expected below.
        workspace.send(C::ImportFiles{{good, bad, good}});
        const QString sentence = bad.endsWith("pdf") ? "Cannot read locked or invalid PDF: " : "Cannot read image: ";
        EXPECT_EQ(workspace->error,
                  bad.endsWith("gigantic.png") ? "Image exceeds the safe 64-million-pixel import limit."
                                               : sentence + QFileInfo(bad).fileName());
        EXPECT_EQ(workspace.saved()[0].frames.size(), 1);
        EXPECT_EQ(workspace.imageFiles().size(), imagesBefore + 1);
    }
}

TEST_F(Documents, ImportingThroughThePanelMakesADocumentIfNothingIsSelected)
{
    // No paths have been chosen yet, as when the panel is cancelled, and that must not leave an
    // empty document behind.
    workspace.send(C::ImportPages{});
    EXPECT_TRUE(workspace->sessions.isEmpty());
    EXPECT_TRUE(desktop.shownPanels.value(0).extensions.contains("pdf"));

    desktop.chosenPaths = {picture("A.png"), picture("B.png")};
    workspace.send(C::ImportPages{});
    EXPECT_EQ(workspace->current()->name, "Untitled Document");
    EXPECT_EQ(workspace.order(), "AB");
    EXPECT_EQ(workspace->exportSelection, workspace->current()->frameIDs());
}

TEST_F(Documents, AGuideMadeFromASessionSharesItsImages)
{
    const CaptureSession session = workspace.addSession("Demo", "AB");
    workspace.addDocument("Other", "");
    // The selection is already a document, so this adds nothing: three sessions are saved in the
    // end, not four.
    workspace.send(C::MakeDocument{});
    workspace.send(C::MakeDocumentFromSession{session.id});

    const auto saved = workspace.saved();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].name, "Demo Guide");
    EXPECT_EQ(saved[0].captureType, std::nullopt);
    EXPECT_EQ(saved[2].documentID, saved[0].id);
    EXPECT_EQ(saved[0].frames[1].filename, session.frames[1].filename);
    EXPECT_FALSE(saved[0].frameIDs().intersects(session.frameIDs()));
}

TEST_F(Documents, AddingHistoryFramesStopsAtAMissingImage)
{
    const auto frames = workspace.addSession("History", "ABC").frames;
    removeFile(workspace->fileURL(frames[1]));
    workspace.send(C::NewSession{"Guide", true});
    // A is added before the gap is found and stays; C is not tried although its image exists.
    workspace.send(C::AddHistoryFrames{{frames[0].id, frames[1].id, frames[2].id}});
    EXPECT_EQ(workspace->error, "A source image is missing: " + frames[1].filename);
    EXPECT_EQ(workspace.order(), "A");
    EXPECT_EQ(workspace->selectedFrame, workspace.page('A').id);
}

TEST_F(Documents, ARunsFramesGoIntoTheTargetAfterItsAnchor)
{
    const CaptureSession guide = workspace.addDocument("Guide", "123");
    returnFrames(workspace.addSession("Interval", "AB"), guide.id, guide.frames[1].id);
    EXPECT_EQ(workspace.order(), "12AB3");
    EXPECT_EQ(*workspace.store().selectedFrame, workspace.page('A').id);
    EXPECT_EQ(*workspace.store().finishedActionDocument, guide.id);

    // This anchor is not in the guide, so X goes to the end. The "Clicks" document disappears once
    // its page has moved, whereas the interval session stays in the history.
    returnFrames(workspace.addDocument("Clicks", "X"), guide.id, QUuid::createUuid());
    EXPECT_EQ(workspace.order(), "12AB3X");
    EXPECT_EQ(workspace.saved().size(), 2);
    // Three images of the guide, A and B once in the history and once in the guide, and a single
    // X.
    EXPECT_EQ(workspace.imageFiles().size(), 3 + 2 * 2 + 1);
}

TEST_F(Documents, AFailedReturnToTheTargetLeavesNeitherStraysNorHoles)
{
    const CaptureSession guide = workspace.addDocument("Guide", "1");
    const CaptureSession clicks = workspace.addDocument("Clicks", "XY");
    const QStringList images = workspace.imageFiles();
    {
        // The first copy succeeds and the second fails, so the first has to be removed again for
        // the list to match.
        const FailingFileOperation secondCopy(2);
        returnFrames(clicks, guide.id, {});
        EXPECT_EQ(workspace.imageFiles(), images);
    }
    EXPECT_EQ(*workspace.store().sessions, (QList{clicks, guide}));

    // Now both copies succeed and the third operation fails. Whatever is loaded afterwards must
    // still find the image of X.
    const FailingFileOperation save(3);
    returnFrames(clicks, guide.id, {});
    workspace.reopen();
    EXPECT_TRUE(workspace->image(workspace.page('X')));
}
