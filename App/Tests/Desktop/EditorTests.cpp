/*
 * Tests the editor by real pointer and keys against a picture whose colours encode position. The
 * Editor fixture stores a document with that picture and opens it; chartAt() turns a screen point
 * into a place in the image, and useTool() compares such places with the marks saved on disk.
 * Offer and FileSource make this process the other end of the clipboard and of a file drag, so it
 * has to keep handling events while the program reads from it. The last test follows one guide
 * from a click run through editing and PDF export to a restart.
 */
#include <AppTestSupport/RunningProgram.h>
#include <DesktopTestSupport/OtherProgram.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Editor/AnnotationClipboard.h>
#include <Imaging/Png.h>
#include <Statehold/Exporter.h>
#include <Storage/Json.h>

#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QScreen>
#include <QTest>

using namespace lumagrid;

namespace {

// The same blue in every pixel of the chart lets chartAt() tell it from whatever else is on the
// screen.
constexpr int pageBlue = 201;

/// An image whose every pixel says where it lies: red grows to the right and green downwards.
QImage chart()
{
    QImage pixels(1024, 768, QImage::Format_RGB32);
    // 1024 / 4 and 768 / 3 are both 256, so each channel runs from 0 to 255 over the whole side
    // without overflowing.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgb(x / 4, y / 3, pageBlue));
    return pixels;
}

/// The place of the chart that the screen shows at a point, as soon as it shows any.
QPointF chartAt(QPoint point)
{
    QColor color;
    EXPECT_TRUE(eventually([&] {
        color = QGuiApplication::primaryScreen()->grabWindow(0, point.x(), point.y(), 1, 1).toImage().pixelColor(0, 0);
        // One step of tolerance allows for rounding when the picture is scaled. Anything else
        // under the point, such as a mark or the window's background, keeps the wait going.
        return std::abs(color.blue() - pageBlue) <= 1;
    }));
    // The middle of the colour band as a fraction of the side: x = 512 gives red 128, and 128.5 /
    // 256 is about 0.502.
    return QPointF(color.red() + 0.5, color.green() + 0.5) / 256;
}

bool isNear(QPointF one, QPointF other)
{
    // About four colour bands, x and y errors added together, since 4 / 256 = 0.0156.
    return (one - other).manhattanLength() < 0.016;
}

/// How unlike two pictures are, the second scaled to the size of the first.
qint64 difference(const QImage& one, QImage other)
{
    // Both must have the same size for the loops below, which read the two images at the same
    // coordinates.
    other = other.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 sum = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            sum += std::abs(qGreen(one.pixel(x, y)) - qGreen(other.pixel(x, y)));
    return sum;
}

/// Data that this process hands to the program, which cannot be asked about its window until it has got them.
class Offer : public QMimeData {
public:
    explicit Offer(bool* taken) : m_taken(taken) {}

private:
    // Qt calls this when somebody reads the data, not when it is offered. The method is const, so
    // the flag lives outside and is reached through a pointer; it must outlive the offer.
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        *m_taken = true;
        return QMimeData::retrieveData(format, type);
    }

    bool* m_taken;
};

/// A window of another program, from which files are dragged as from a file manager.
class FileSource : public QWidget {
public:
    // Without a window manager the window stays exactly at the corner, where drop() presses the
    // button at 20, 20.
    FileSource() : QWidget(nullptr, Qt::BypassWindowManagerHint)
    {
        setGeometry(0, 0, 40, 40);
        show();
    }

    void drop(const QString& name, const QByteArray& bytes, QPoint target)
    {
        // Only the file's URL travels with the drag, so the file itself must be there for the
        // program to read. It stays until this object goes.
        writeFile(m_folder.filePath(name), bytes);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this, 60'000));
        xdotool({"mousemove", "20", "20", "mousedown", "1"});
        // The drag needs a button that Qt knows to be down, and xdotool returns before that event
        // has been handled.
        ASSERT_TRUE(eventually([] { return QGuiApplication::mouseButtons() == Qt::LeftButton; }));
        auto* drag = new QDrag(this);
        // The drag takes ownership of the offer, while the flag belongs to this window, which
        // outlives it.
        drag->setMimeData(new Offer(&m_taken));
        drag->mimeData()->setUrls({QUrl::fromLocalFile(m_folder.filePath(name))});

        // The drag runs its own event loop, and the button may be let go only once the target has agreed.
        bool agreed = false;
        int moves = 0;
        QTimer hand;
        connect(drag, &QDrag::actionChanged, &hand, [&](Qt::DropAction action) { agreed = action == Qt::CopyAction; });
        // Each tick moves the pointer or lets it go. The x alternates by one pixel, target + 1,
        // target + 0, so that every tick is a real movement. The button is released at the third
        // tick or later once the target accepts a copy; after 500 ticks of 100 ms, some 50
        // seconds, it is released regardless, so exec() returns and the test fails instead of
        // hanging.
        hand.callOnTimeout([&] {
            // Reading while the pointer hovers does not count: the wait after the drag is for the
            // reading that follows the drop.
            m_taken = false;
            const QString x = QString::number(target.x() + ++moves % 2), y = QString::number(target.y());
            QProcess::execute("xdotool",
                              (agreed && moves > 2) || moves > 500 ? QStringList{"mouseup", "1"}
                                                                   : QStringList{"mousemove", x, y});
        });
        hand.start(100);
        EXPECT_EQ(drag->exec(Qt::CopyAction), Qt::CopyAction);
        hand.stop();
        EXPECT_TRUE(eventually([this] { return m_taken; }));
    }

private:
    TemporaryFolder m_folder;
    bool m_taken = false;
};

/// The program on the document "Guide", whose pages A, B and C show the chart: B cropped, and C's file missing.
struct Editor : testing::Test {
    // Three pages share one file, and "gone.png" is never written. The crop is x, y, width and
    // height as fractions of the image, so the middle of page B lies at 0.4 + 0.25 = 0.65 and 0.2
    // + 0.3 = 0.5. "Run" is no document and serves as the history from which page H is added.
    RunningProgram program{[](const QString& folder) {
        writeFile(folder + "/chart.png", encodePNG(chart(), PngEffort::fast));
        const CaptureSession guide{.name = "Guide",
                                   .isDocument = true,
                                   .frames = {{.filename = "chart.png", .title = "A"},
                                              {.filename = "chart.png", .title = "B", .crop = {{0.4, 0.2, 0.5, 0.6}}},
                                              {.filename = "gone.png", .title = "C"}}};
        const CaptureSession run{.name = "Run", .frames = {{.filename = "chart.png", .title = "H"}}};
        writeFile(folder + "/sessions.json", json::encode(QList{guide, run}));
    }};

    Editor()
    {
        program.click("Documents");
        program.clickAt(program.reach("Guide", "list item"), 1, 2);
        // The place is of no interest here; the call waits until the canvas has painted the chart.
        chartAt(program.reach("Page canvas"));
    }

    // Reads the stored state anew at each call, which is why waiting loops call it inside their
    // condition. A document must exist, as the iterator is dereferenced without a test.
    CaptureSession guide() const
    {
        const QList<CaptureSession> sessions = program.sessions();
        return *std::ranges::find(sessions, true, &CaptureSession::isDocument);
    }

    /// Waits until the pages on disk have these titles.
    bool hasPages(const QString& titles) const
    {
        return eventually([&] {
            // Titles of one letter joined together check number and order at once: "BAC" is three
            // pages with B first.
            QString saved;
            for (const CaptureFrame& page : guide().frames)
                saved += page.title;
            return saved == titles;
        });
    }

    /// Draws, moves, resizes and deletes a mark, expecting it on disk where the screen showed the pointer to be.
    void useTool(const QString& key, Mark::Kind kind, int page) const
    {
        SCOPED_TRACE(qPrintable(rawValue(kind)));
        // Relative to the canvas centre, the mark is drawn from (-90, -70) to (-10, -10), moved to
        // (-40, -40) to (40, 20), and stretched to (80, 40).
        const QPoint from = program.reach("Page canvas") - QPoint(90, 70), to = from + QPoint(80, 60);
        const QPoint move(50, 30), stretch(40, 20);
        // Read before anything is drawn, since a mark would hide the chart's colours. The indices
        // are 0 and 1 for the drawn corners, 2 and 3 for the moved ones, and 4 for the stretched
        // corner.
        QList<QPointF> places;
        for (const QPoint point : {from, to, from + move, to + move, to + move + stretch})
            places.append(chartAt(point));
        const auto spans = [&](QPointF topLeft, QPointF bottomRight) {
            return eventually([&] {
                // value(0) gives a default mark while there is none, so the wait can begin before
                // the first save. The page must be free of other marks.
                const Mark mark = guide().frames[page].marks.value(0);
                return mark.kind == kind && isNear({mark.x, mark.y}, topLeft)
                    && isNear({mark.x + mark.width, mark.y + mark.height}, bottomRight);
            });
        };
        program.press(key);
        program.drag(from, to);
        ASSERT_TRUE(spans(places[0], places[1]));
        if (kind == Mark::Kind::text) {
            // The keys write the new text, not choose tools, until Escape.
            program.type("brave");
            program.press("Escape");
            ASSERT_TRUE(eventually([&] { return guide().frames[page].marks.value(0).text == "brave"; }));
            // b, r, a and v are tool keys too, so the text tool would no longer be selected if a
            // letter had got past the text.
            EXPECT_EQ(program.waitFor("Text (T)").description(), "Selected");
        }
        // Back to selecting, or the next drag would draw a second mark. It grips the mark in its
        // middle, which moves it whole.
        program.press("v");
        program.drag((from + to) / 2, (from + to) / 2 + move);
        ASSERT_TRUE(spans(places[2], places[3]));
        // Gripping the lower right corner resizes: the upper left one must stay at places[2].
        program.drag(to + move, to + move + stretch);
        ASSERT_TRUE(spans(places[2], places[4]));
        // Leaves the page empty, as the next call again looks for its mark at index 0.
        program.press("Delete");
        ASSERT_TRUE(eventually([&] { return guide().frames[page].marks.isEmpty(); }));
    }
};

} // namespace

TEST_F(Editor, EveryToolWorksWhereThePointerIsAlsoZoomedPannedAndInACrop)
{
    using enum Mark::Kind;
    useTool("r", rectangle, 0);

    const QPoint centre = program.reach("Page canvas"), aside = centre + QPoint(120, 90);
    program.click("2. B");
    ASSERT_TRUE(eventually([&] { return isNear(chartAt(centre), {0.65, 0.5}); }));
    // How much of the image lies between the two points. At 200% the same stretch of screen covers
    // half as much.
    const QPointF unzoomed = chartAt(aside) - chartAt(centre);
    for (int step = 0; step < 4; ++step)
        program.click("Zoom in");
    ASSERT_TRUE(eventually([&] { return program.waitFor("Reset zoom").description() == "200%"; }));
    ASSERT_TRUE(eventually([&] { return isNear(chartAt(aside) - chartAt(centre), unzoomed / 2); }));
    // A drag with space held pans: what lay at the centre, 0.65 and 0.5 of the image, must arrive
    // under the other point. The key is let go before the tools are used, or their drags would pan
    // as well.
    xdotool({"keydown", "space"});
    program.drag(centre, aside);
    xdotool({"keyup", "space"});
    ASSERT_TRUE(eventually([&] { return isNear(chartAt(aside), {0.65, 0.5}); }));

    // Run with the zoom and pan still in place and page B cropped. The wrapper ends the loop at
    // the first tool that fails, as a fatal failure leaves only useTool().
    for (const auto& [key, kind] : {std::pair{"t", text},
                                    {"r", rectangle},
                                    {"o", ellipse},
                                    {"l", line},
                                    {"a", arrow},
                                    {"b", blur},
                                    {"m", clickMarker},
                                    {"n", stepNumber}})
        ASSERT_NO_FATAL_FAILURE(useTool(key, kind, 1));
}

TEST_F(Editor, KeysEditMarksExceptWhileAFieldIsTypedIn)
{
    // Joins the labels of the first page's marks in their stored order, in which a later mark lies
    // above an earlier one.
    const auto stacked = [&](const QString& labels) {
        return eventually([&] {
            QString saved;
            for (const Mark& mark : guide().frames.value(0).marks)
                saved += mark.text;
            return saved == labels;
        });
    };
    const QPoint centre = program.reach("Page canvas");
    program.press("n");
    program.clickAt(centre);
    program.clickAt(centre + QPoint(60, 0));
    ASSERT_TRUE(stacked("12"));
    // Each pair holds the keys and the labels expected afterwards. The second number is the
    // selected mark: "[" lowers it, 12 to 21; copy and paste put another 2 on top, 212; "[" and
    // "]" move that one down and up again; BackSpace removes it. Undo and both redo keys then
    // switch between 212 and 21.
    const std::pair<const char*, const char*> steps[] = {
        {"bracketleft", "21"},   {"ctrl+c", "21"},    {"ctrl+v", "212"}, {"bracketleft", "221"},
        {"bracketright", "212"}, {"BackSpace", "21"}, {"ctrl+z", "212"}, {"ctrl+shift+z", "21"},
        {"ctrl+z", "212"},       {"ctrl+y", "21"}};
    for (const auto& [keys, labels] : steps) {
        program.press(keys);
        ASSERT_TRUE(stacked(labels)) << keys;
    }

    // The words contain tool letters, spaces and both brackets, all of which act on the canvas
    // when no field has the keys.
    const QString words = "the [brave] fox will hop over a moon";
    program.click("Page");
    for (const QString field : {"Page title", "Description", "Document title"}) {
        // With the caret between the two signs, each letter must land before ">". A field that
        // moved its caret to the end on being saved would spoil the text.
        program.fill(field, "<>");
        program.press("Left");
        xdotool({"type", "--delay", "1", words});
    }
    const QString typed = '<' + words + '>';
    // The title typed last is awaited; the two fields filled before it are then on disk too.
    EXPECT_TRUE(eventually([&] { return guide().name == typed; }));
    EXPECT_EQ(guide().frames.first().title, typed);
    EXPECT_EQ(guide().frames.first().note, typed);
    EXPECT_EQ(program.waitFor("Step Numbers (N)").description(), "Selected");
}

TEST_F(Editor, WhatIsTypedInAFieldIsUndoneAtOnceAndADocumentKeepsAName)
{
    program.click("Page");
    program.fill("Page title", "Welcome");
    program.fill("Description", "Open the menu");
    program.fill("Document title", "");
    ASSERT_TRUE(eventually([&] { return guide().frames[0].note == "Open the menu"; }));
    EXPECT_EQ(guide().name, "Guide");
    program.press("Escape");
    EXPECT_TRUE(eventually([&] { return guide().name == "Guide"; }));
    // Takes back the whole description in one step. The emptied document title has left no step of
    // its own, or this would undo that instead.
    program.press("ctrl+z");
    EXPECT_TRUE(eventually([&] { return guide().frames[0].note.isEmpty(); }));
    EXPECT_EQ(guide().frames[0].title, "Welcome");
    program.press("ctrl+z");
    EXPECT_TRUE(eventually([&] { return guide().frames[0].title == "A"; }));

    program.fill("Document title", "Gui");
    ASSERT_TRUE(eventually([&] { return guide().name == "Gui"; }));
    program.fill("Document title", "");
    // The commands run in order, so a name sent before this title would be on disk with it.
    program.fill("Page title", "Last");
    ASSERT_TRUE(eventually([&] { return guide().frames[0].title == "Last"; }));
    // Killed rather than quit, so only what had already been saved can be read: "Gui", the last
    // name that was not empty.
    program.kill();
    EXPECT_EQ(guide().name, "Gui");
    program.start();
}

TEST_F(Editor, PagesAreDraggedAddedFromTheHistoryAndPastedElsewhere)
{
    // Let go 30 pixels below the middle of B, so A lands after it.
    program.drag(program.reach("1. A"), program.reach("2. B") + QPoint(0, 30));
    ASSERT_TRUE(hasPages("BAC"));
    program.choose("Add Pages", "Add from Capture History…");
    program.click("Run", "check box");
    program.click("Add selected Frames");
    ASSERT_TRUE(hasPages("BACH"));
    program.waitUntilGone("Add selected Frames");

    program.click("1. B");
    program.choose("Image actions", "Copy image");
    QImage pasted;
    // The clipboard gives a null image until the program has put its own there, hence the
    // assignment inside the condition.
    ASSERT_TRUE(eventually([&] { return !(pasted = QGuiApplication::clipboard()->image()).isNull(); }));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/png"));
    // The crop in pixels, rounded outwards: 409.6 to 921.6 becomes 409 to 922, 513 wide, and 153.6
    // to 614.4 becomes 153 to 615, 462 high. PNG loses nothing, so the pixels must match exactly
    // once the format is the same.
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32), chart().copy(409, 153, 513, 462));
}

TEST_F(Editor, ThePagesOfANewCaptureArriveAfterTheSelectedOne)
{
    program.click("2. B");
    program.choose("Add Pages", "Capture new images…");
    program.click("Auto Capture", "menu item");
    program.fill("Number of screenshots", "2");
    program.fill("Countdown", "0");
    program.click("Start Auto Capture");
    program.waitFor("5 pages");
    // The two new pages take the indices 2 and 3, between B at 1 and C at 4.
    EXPECT_EQ(guide().frames[1].title + guide().frames[4].title, "BC");
}

TEST_F(Editor, AMissingImageABadDropAndRubbishOnTheClipboardLoseNothing)
{
    const QList<CaptureFrame> pages = guide().frames;
    program.click("3. C");
    program.waitFor("Select a page.");
    program.press("f");
    program.click("1. A");

    bool taken = false;
    auto* rubbish = new Offer(&taken);
    // Cut short and not valid UTF-8, under the format of the editor's own marks, so the program
    // does try to read it.
    rubbish->setData(AnnotationClipboard::format, "{\"id\":\xff\xfe");
    QGuiApplication::clipboard()->setMimeData(rubbish);
    // Reads made when the clipboard changed do not count, only the one that the paste causes.
    taken = false;
    program.press("ctrl+v");
    EXPECT_TRUE(eventually([&] { return taken; }));
    // The clipboard owns the offer, which points to a local flag, so it has to go before the test
    // ends.
    QGuiApplication::clipboard()->clear();

    FileSource files;
    files.drop("fake.png", "Words", program.reach("2. B"));
    program.waitFor("Cannot read image: fake.png");
    program.click("OK");
    program.waitUntilGone("OK");
    // Compares whole frames, so a changed mark, crop or title would show as well as a lost page.
    EXPECT_EQ(guide().frames, pages);

    useTool("o", Mark::Kind::ellipse, 0);
    // The page is named after the file and comes last, although it was dropped on B.
    files.drop("D.png", encodePNG(chart()), program.reach("2. B"));
    EXPECT_TRUE(hasPages("ABCD"));
}

TEST(Guide, GoesFromAClickRunThroughTheEditorIntoAPDFAndOutlivesARestart)
{
    useRealDesktop();
    RunningProgram program;
    OtherProgram form(OtherProgram::Kind::controls, {30, 60, 400, 300});
    program.click("Action Capture");
    program.click("Start Action Capture");
    program.waitFor("Recording clicks*");
    program.clickAt(form.place("Save").center().toPoint());
    ASSERT_TRUE(eventually([&] { return !program.sessions().value(0).frames.isEmpty(); }));
    program.click("Finish");
    form.close();

    program.click("Framing", "check box");
    program.click("Wider framing");
    program.waitFor("Auto · Relaxed");
    program.fill("Description", "Keep your work safe");
    const QPoint centre = program.reach("Page canvas");
    program.click("Arrow (A)");
    program.drag(centre + QPoint(-120, 100), centre + QPoint(-20, 40));
    program.press("t");
    program.clickAt(centre + QPoint(60, 70));
    program.fill("Text", "Here");
    program.click("Blur (B)");
    program.drag(centre - QPoint(150, 130), centre + QPoint(150, 20));

    const TemporaryFolder folder;
    const QString pdf = folder.filePath("guide.pdf");
    // The first click opens the preview, whose first page comes before "Step 1"; the second one,
    // further down, asks where to save.
    program.click("Export PDF");
    program.click("Next page");
    program.waitFor("Step 1*");
    program.click("Export PDF");
    program.choosePath(pdf);
    ASSERT_TRUE(eventually([&] { return QFile::exists(pdf); }, 60));
    EXPECT_TRUE(outputOf("pdftotext", {pdf, "-"}).contains("Keep your work safe"));

    const CaptureSession guide = program.sessions().first();
    const CaptureFrame page = guide.frames.first();
    ASSERT_EQ(page.marks.size(), 4);
    EXPECT_EQ(page.marks[2].text, "Here");
    // Starts at the second page, the one with the step, and pdfimages numbers its files from 000.
    outputOf("pdfimages", {"-png", "-f", "2", pdf, folder.filePath("page")});
    const QImage printed(folder.filePath("page-000.png"));
    // The screenshot is the same each time and only the marks differ. The printed picture need not
    // equal the rendering: it only has to be nearer to the one with all marks than to one that
    // lacks a mark, so no fixed limit is needed.
    const auto distanceTo = [&](const CaptureFrame& frame) {
        const Image screenshot = Image::fromFile(page.pathIn(program.dataFolder())).value();
        return difference(printed, Exporter::rendered(screenshot, frame, false).pixels());
    };
    // The first is the click's own marker, which lies under the blur.
    for (qsizetype index = 1; index < page.marks.size(); ++index) {
        CaptureFrame without = page;
        without.marks.remove(index);
        EXPECT_LT(distanceTo(page), distanceTo(without)) << qPrintable(rawValue(page.marks[index].kind));
    }

    // Killed rather than quit, so what comes back is what editing had saved on the way.
    program.kill();
    program.start();
    program.click("Documents");
    program.clickAt(program.reach(guide.name, "list item"), 1, 2);
    program.waitFor("Auto · Relaxed");
    EXPECT_EQ(program.waitFor("Description").text(), "Keep your work safe");
    EXPECT_EQ(program.sessions().first(), guide);
}
