/*
 * Checks exported PDF files by reading them back through PDFProbe. Tests either fill in `job` and
 * call run(), or call Paperouter::searchablePDF on the same job.destination, so a later export
 * replaces the earlier file and anything needed from the old one has to be read first. Expected
 * rectangles come from the metrics of the drawn text or from page arithmetic. The bounds cases
 * write no file and call pdfImageBounds alone.
 */
#include <ContractsTestSupport/ExportFixture.h>
#include <Paperout/PaperoutFeature.h>
#include <Paperout/Paperouter.h>
#include <PaperoutTestSupport/PDFProbe.h>
#include <Testing/Lettering.h>

using namespace lumagrid;
using Options = PaperoutOptions;

namespace {

/// A screen with labels on two grounds, and where each label's ink lies.
struct Screen {
    // Places, sizes and font grow together with `scale`, so scale 2 gives the same screen in twice
    // the pixels. `Continue` falls inside the filled rectangle and so has a ground of its own.
    Screen(const QColor& ground, const QColor& ink, int scale)
    {
        Lettering screen(QSize(480, 240) * scale, 13 * scale, ground);
        screen.painter.fillRect(QRect(QPoint(280, 170) * scale, QSize(120, 34) * scale), QColor(20, 100, 220));
        for (const auto& [word, place, color] : {std::tuple{"Preferences", QPoint(24, 40), ink},
                                                 {"Notifications", {200, 110}, ink},
                                                 {"Continue", {310, 192}, Qt::white}}) {
            screen.painter.setPen(color);
            screen.painter.drawText(place * scale, word);
            // tightBoundingRect measures from the start of the baseline, which is where drawText
            // puts the word; shifting by the same point gives image coordinates.
            words[word] = QFontMetricsF(screen.font).tightBoundingRect(word).translated(place * scale);
        }
        image = Image(screen.finished());
    }

    Image image;
    std::map<QString, QRectF> words;
};

struct SearchablePDF : ExportFixture {
    SearchablePDF() : ExportFixture(PaperoutClient::liveValue().write, "Capture.pdf")
    {
        job.settings.pdfOptions = Options::capture();
    }

    // The final false leaves out the words found in the images. Cover and label texts that
    // `options` ask for are still written.
    PDFProbe withoutText(const QList<Image>& images, const Options& options)
    {
        Paperouter::searchablePDF(images, job.destination, options, "Run", false);
        return PDFProbe(job.destination);
    }
};

} // namespace

TEST_F(SearchablePDF, WordsAreFoundWhereTheyAreDrawnAndDoNotShow)
{
    const QList<Screen> screens{{Qt::white, Qt::black, 1}, {QColor(30, 30, 34), QColor(200, 200, 205), 2}};
    use({screens[0].image, screens[1].image});
    job.session.name = "Настройки 设置";
    run();

    const PDFProbe pdf(job.destination);
    EXPECT_EQ(pdf.title(), job.session.name);
    EXPECT_EQ(pdf.imageSizes(), (QList<QSize>{{480, 240}, {960, 480}}));
    ASSERT_EQ(pdf.pages.size(), 2);
    // A page point equals an image pixel here, so the boxes compare directly. The tolerance goes
    // from 4 to 8 because the second screen is twice as large.
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(pdf.pages[page].size, screens[page].image.size());
        for (const auto& [word, box] : screens[page].words)
            EXPECT_TRUE(isNear(pdf.pages[page].boxOf(word), box, 4 * (page + 1))) << qPrintable(word);
    }
    // Must come before withoutText, which writes to the same path: `pdf` keeps its words, but
    // rendered() reads the file anew.
    const QImage shown = pdf.rendered(1);
    const PDFProbe plain = withoutText(job.images, job.settings.pdfOptions);
    EXPECT_EQ(plain.pages.value(1).text(), "");
    EXPECT_TRUE(shown == plain.rendered(1));
}

TEST_F(SearchablePDF, BoldHeadingsAboveSmallTextAreFound)
{
    Lettering page({640, 300}, 14);
    page.painter.drawText(QRect(24, 80, 590, 200), Qt::TextWordWrap,
                          QString("The path follows the river for an hour. ").repeated(16));
    page.font.setPixelSize(40);
    page.font.setBold(true);
    // The painter holds its own copy of the font, so the changes to page.font take effect only
    // here.
    page.painter.setFont(page.font);
    page.painter.drawText(24, 56, "Walk Market Welcome Hammer");
    use({Image(page.finished())});
    run();
    const QString text = PDFProbe(job.destination).pages.value(0).text();
    EXPECT_TRUE(text.contains("Walk Market Welcome Hammer")) << qPrintable(text.left(80));
}

TEST_F(SearchablePDF, WordsFollowTheImageOntoPaper)
{
    const Screen screen(Qt::white, Qt::black, 2);
    use({screen.image});
    job.settings.pdfOptions = {.paper = Options::Paper::letter, .landscape = false, .cover = false, .margin = 66};
    run();
    const QRectF ink = screen.words.at("Preferences");
    // Letter is 612 by 792 points. Margins of 66 leave a width of 480, which halves the 960 by 480
    // image, and centring puts its top at (792 - 240) / 2 = 276.
    EXPECT_TRUE(isNear(PDFProbe(job.destination).pages.value(0).boxOf("Preferences"),
                       QRectF(ink.topLeft() / 2 + QPointF(66, 276), ink.size() / 2), 4));
}

TEST_F(SearchablePDF, HasItsCoverLabelsAndPageSizes)
{
    const PDFProbe a4 = withoutText({plainImage({1046, 100}, Qt::blue)}, {.landscape = false});
    ASSERT_EQ(a4.pages.size(), 2);
    EXPECT_EQ(a4.pages[0].text(), "Run 1 page");
    EXPECT_EQ(a4.pages[1].text(), "Step 1 1");
    EXPECT_NEAR(a4.pages[1].boxOf("Step").left(), 36, 0.5);
    // A4 is 595 by 842 points. Margins of 36 leave 523, half of 1046, so the image becomes 523 by
    // 50 with its top at (842 - 50) / 2 = 396.
    EXPECT_TRUE(isNear(a4.areaOf(1, Qt::blue), {36, 396, 523, 50}, 1));

    const PDFProbe turned = withoutText({plainImage({80, 128}, Qt::blue), plainImage({300, 200}, Qt::blue)},
                                        {.paper = Options::Paper::image, .cover = false});
    // Landscape is not switched off here, so the upright page is turned while the wide one keeps
    // its size.
    EXPECT_EQ(turned.pages.value(0).size, QSizeF(128, 80));
    EXPECT_EQ(turned.pages.value(1).size, QSizeF(300, 200));

    // With no image to take a size from, the cover falls back to A4 on its side.
    EXPECT_EQ(withoutText({}, {.paper = Options::Paper::image}).pages.value(0).size, QSizeF(842, 595));
    Paperouter::searchablePDF({}, job.destination, {.cover = false}, "Empty", true);
    EXPECT_EQ(outputOf("qpdf", {"--show-npages", job.destination}), "0\n");
}

TEST_F(SearchablePDF, ATitleOfWideCharactersStaysOnTheCover)
{
    for (const QString& title : {QString("红楼梦全本第一回").repeated(4), QString(40, 'W')}) {
        Paperouter::searchablePDF({}, job.destination, {.landscape = false}, title, false);
        // Without spaces the title comes back as a single word. Were it missing or split, the null
        // box would fail both edge checks.
        const QRectF box = PDFProbe(job.destination).pages.value(0).boxOf(title);
        EXPECT_NEAR(box.left(), 36, 1);
        EXPECT_NEAR(box.right(), 595 - 36, 1);
    }
}

TEST(PDFImageBounds, CentreTheImageWithinTheMargins)
{
    struct Case {
        Options options;
        QSizeF image;
        QRectF bounds;
    };
    constexpr auto fitToPage = Options::ImageSize::fitToPage;
    // The page is 600 by 800. A margin of 150 acts as 100, leaving a width of 400, and -5 acts as
    // 0. Even at margin 0 the tall image stops at a height of 780. A small image keeps its size
    // unless fitToPage enlarges it, as from 100 by 50 to 500 by 250.
    for (const Case& one : {Case{{.margin = 150}, {800, 100}, {100, 375, 400, 50}},
                            {{.margin = -5}, {1200, 100}, {0, 375, 600, 50}},
                            {{.paper = Options::Paper::image, .pageNumbers = false}, {600, 800}, {0, 0, 600, 800}},
                            {{.margin = 0}, {100, 1560}, {275, 10, 50, 780}},
                            {{}, {100, 50}, {250, 375, 100, 50}},
                            {{.margin = 50, .imageSize = fitToPage}, {100, 50}, {50, 275, 500, 250}}})
        EXPECT_TRUE(isNear(Paperouter::pdfImageBounds(one.image, {600, 800}, one.options), one.bounds, 1e-9));
}

TEST_F(SearchablePDF, CopesWithSliversOfImages)
{
    use({plainImage({1, 1}, Qt::red), plainImage({2, 40000}, Qt::red)});
    run();
    EXPECT_EQ(PDFProbe(job.destination).pages.size(), 2);
}

TEST_F(SearchablePDF, InterruptionsLeaveTheOldFile)
{
    // Gives the interrupted runs an existing file to preserve.
    writeFile(job.destination, "old");
    expectImagesAreRenderedOnDemand();
    use(QList<Image>(2, noiseImage({64, 64})));
    expectInterruptionsLeaveNoTrace();
}
