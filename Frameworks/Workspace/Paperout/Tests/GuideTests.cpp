/*
 * Exports guides through the Paperout client and reads the PDF back with PDFProbe, comparing
 * texts, image sizes and the areas of plain colours. The colours let a test find an image on the
 * page without knowing how it was embedded. Positions are measured from the top left here, unlike
 * in the writer, so the margin shows up as y = 36.
 */
#include <ContractsTestSupport/ExportFixture.h>
#include <Paperout/DocumentPDFPreview.h>
#include <Paperout/PaperoutFeature.h>
#include <PaperoutTestSupport/PDFProbe.h>

using namespace lumagrid;
using Options = PaperoutOptions;

namespace {

struct Guide : ExportFixture {
    Guide() : ExportFixture(PaperoutClient::liveValue().write, "Guide.pdf")
    {
        job.session.isDocument = true;
        job.session.name = "Manual";
    }

    PDFProbe written()
    {
        run();
        return PDFProbe(job.destination);
    }

    // A reference into the job, so a change made here reaches the next `run`.
    Options& options = job.settings.pdfOptions;
};

} // namespace

TEST_F(Guide, HasACoverAndNumberedStepsWhoseTextsComeBackInAnyScript)
{
    // Parentheses and backslashes have a meaning inside PDF strings, so a missing escape would
    // garble this title.
    job.session.name = "Größe (1) \\ 指南";
    use(QList<Image>(3, plainImage({100, 50}, Qt::blue)));
    job.frames[0].title = "Office: final file";
    // Neither the null character nor U+FFFF may reach the page; the first has to part the words as
    // a space does.
    job.frames[0].note = QString("First line\nsecond") + QChar(0) + "line" + QChar(0xffff);
    job.frames[1].title = "Откройте настройки";
    job.frames[2].title = "打开设置";

    const PDFProbe pdf = written();
    EXPECT_EQ(pdf.title(), job.session.name);
    ASSERT_EQ(pdf.pages.size(), 4);
    EXPECT_EQ(pdf.pages[0].text(), "Größe (1) \\ 指南 3 steps");
    EXPECT_EQ(pdf.pages[1].text(), "Step 1 Office: final file First line second line 2 / 4");
    EXPECT_EQ(pdf.pages[2].text(), "Step 2 Откройте настройки 3 / 4");
    EXPECT_EQ(pdf.pages[3].text(), "Step 3 打开设置 4 / 4");

    // Three images remain, but the guide goes only as far as the shorter list. That makes one
    // step, and the count must be in the singular.
    job.frames.resize(1);
    EXPECT_TRUE(written().pages.value(0).text().endsWith(" 1 step"));
    options = {.cover = false, .stepNumbers = false, .descriptions = Options::Descriptions::hidden};
    EXPECT_EQ(written().pages.value(0).text(), "Office: final file 1 / 1");
}

TEST_F(Guide, PlacesTheImageOnEachPaper)
{
    using enum Options::Paper;
    using enum Options::ImageSize;
    struct Case {
        Options::Paper paper;
        bool landscape;
        Options::ImageSize fit;
        QSize image;
        QSizeF page;
        QRectF placed;
    };
    // A4 on its side leaves 842 - 72 = 770 points of width, so 100 by 50 grows by 7.7 to 770 by
    // 385. On Letter the height decides: 792 - 36 - 62 = 694 is half of 1388. Paper of the image's
    // size adds 72 and 212 and ignores `landscape`.
    for (const Case& one : {Case{a4, true, fitWithoutEnlarging, {100, 50}, {842, 595}, {371, 36, 100, 50}},
                            {a4, true, fitToPage, {100, 50}, {842, 595}, {36, 36, 770, 385}},
                            {letter, false, fitWithoutEnlarging, {400, 1388}, {612, 792}, {206, 36, 200, 694}},
                            {image, true, fitToPage, {320, 500}, {392, 712}, {36, 36, 320, 500}}}) {
        options = {one.paper, one.landscape, false, false, false, 99, {}, one.fit};
        use({plainImage(one.image, Qt::blue)});
        const PDFProbe pdf = written();
        EXPECT_EQ(pdf.pages.value(0).size, one.page);
        EXPECT_EQ(pdf.pages.value(0).text(), "");
        EXPECT_TRUE(isNear(pdf.areaOf(0, Qt::blue), one.placed, 1));
    }
}

TEST_F(Guide, TextsKeepClearOfTheImageAndStayOnThePageHoweverLong)
{
    job.session.name = QString("A long name for a guide ").repeated(6);
    use({plainImage({900, 900}, Qt::blue)});
    job.frames[0].title = "Title";
    // The longer note overflows the page at its normal size and must be shrunk; the shorter one
    // keeps its style.
    for (const int words : {3, 1500}) {
        for (const auto place : {Options::Descriptions::beforeImage, Options::Descriptions::afterImage}) {
            job.frames[0].note = "Begin " + QString("and so ").repeated(words) + "end";
            options.descriptions = place;
            const PDFProbe pdf = written();
            const QRectF image = pdf.areaOf(1, Qt::blue);
            const QRectF note = pdf.pages[1].boxOf("Begin") | pdf.pages[1].boxOf("end");
            // The writer reserves 72 points for the image, less a little here for measuring.
            EXPECT_GE(image.height(), 70);
            EXPECT_NEAR(note.left(), 36, 0.5);
            if (place == Options::Descriptions::beforeImage) {
                EXPECT_NEAR(note.top() - pdf.pages[1].boxOf("Title").bottom(), 8, 2);
                EXPECT_NEAR(image.top() - note.bottom(), 12, 2);
                // The square image is limited by height, so it reaches down to the footer at 62.
                // The gaps of 8 and 12 are those that `drawPage` leaves after title and
                // description.
                EXPECT_NEAR(image.bottom(), 595 - 62, 1);
            } else {
                EXPECT_NEAR(note.top() - image.bottom(), 12, 2);
                EXPECT_NEAR(note.bottom(), 595 - 62, 2);
            }
        }
    }
    const PDFProbe pdf(job.destination);
    // The long name wraps on the cover, and the accent bar has to stay above its first line.
    EXPECT_LT(pdf.areaOf(0, DocumentPDFWriter::accent).bottom(), pdf.pages[0].words.value(0).box.top());
}

TEST_F(Guide, QualityLimitsThePixelsButNotTheLayout)
{
    using enum Options::ImageQuality;
    // The second image sits exactly on the compact limit of 1600 and must not be scaled. At 770
    // points wide it is about 5 high, so y = 38 falls inside it, where transparency has to come
    // out white and not black.
    use({plainImage({3000, 1000}, Qt::blue), plainImage({1600, 10}, Qt::transparent)});
    options.cover = options.stepNumbers = false;
    for (auto [quality, size] : {std::pair{high, QSize(3000, 1000)}, {balanced, {2400, 800}}, {compact, {1600, 533}}}) {
        options.imageQuality = quality;
        const PDFProbe pdf = written();
        EXPECT_EQ(pdf.imageSizes(), (QList<QSize>{size, {1600, 10}}));
        // The placed area is the same for each quality: 3000 by 1000 always takes 770 by 257.
        EXPECT_TRUE(isNear(pdf.areaOf(0, Qt::blue), {36, 36, 770, 257}, 1));
        EXPECT_TRUE(isNear(pdf.rendered(1).pixelColor(400, 38), Qt::white, 2));
    }
}

TEST_F(Guide, RefusesWhatItCannotWrite)
{
    EXPECT_EQ(failure(), "An empty Document cannot be exported.");
    EXPECT_EQ(failureOf([] { await(DocumentPDFWriter::render({}, {}, "")); }), "An empty Document cannot be exported.");
    // A null image passes the check for an empty guide and fails only when it is encoded.
    use({Image()});
    EXPECT_EQ(failure(), "Cannot encode PDF image.");
}

TEST_F(Guide, InterruptionsLeaveTheOldFile)
{
    writeFile(job.destination, "old");
    expectImagesAreRenderedOnDemand();
    use(QList<Image>(3, noiseImage({64, 64})));
    expectInterruptionsLeaveNoTrace();
}

TEST_F(Guide, ThePreviewHasTheExportsLayoutAndRendersEachImageOnce)
{
    // Atomic because images may be rendered on worker threads.
    std::atomic<int> renderings = 0;
    use({Image({2400, 1200}, [&] { return ++renderings, plainImage({2400, 1200}, Qt::blue).pixels(); })});
    job.frames[0].title = "Title";
    const DocumentPDFPreview preview;
    const TemporaryFolder scratch;
    const auto previewed = [&] {
        writeFile(scratch.filePath("preview.pdf"),
                  await(preview.render(documentPages(job.images, job.frames), options, job.session.name)));
        return PDFProbe(scratch.filePath("preview.pdf"));
    };

    previewed();
    // Turning the paper changes the layout but not the image handle, so the second preview must
    // use the cached JPEG.
    options.landscape = false;
    const PDFProbe shown = previewed();
    // Checked before the export, which does not use the preview's cache and renders the image
    // again.
    EXPECT_EQ(renderings, 1);
    const PDFProbe exported = written();
    EXPECT_EQ(shown.pages.value(1).text(), exported.pages.value(1).text());
    // The areas match although the preview embeds the image at 1200 by 600 only.
    EXPECT_EQ(shown.areaOf(1, Qt::blue), exported.areaOf(1, Qt::blue));

    // A new image of the same size must not be answered with the blue one from the cache.
    use({plainImage({2400, 1200}, Qt::green)});
    EXPECT_FALSE(previewed().areaOf(1, Qt::green).isEmpty());
}
