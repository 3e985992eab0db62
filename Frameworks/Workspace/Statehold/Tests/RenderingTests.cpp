/*
 * Renders marks, crops, captions and click markers onto small synthetic screenshots and checks
 * single pixels, bounding boxes and sizes. Most tests go through render, which draws a frame on a
 * plain 400 × 200 page; areaOf then finds where a colour begins and ends. Marks and crops are
 * given as fractions of the picture, so the expected pixels follow from multiplying by its size.
 * Further tests cover the memory a page reports, refused sizes, PDF layout and the preview of
 * click markers.
 */
#include <Imaging/Png.h>
#include <Statehold/ClickMarkerRenderer.h>
#include <Statehold/Exporter.h>
#include <Statehold/MarkRenderer.h>
#include <Testing/Testing.h>

#include <QPainter>

using namespace lumagrid;
using Kind = Mark::Kind;

namespace {

const QColor ground(200, 220, 240);
const QColor red = *MarkRenderer::namedColor("Red");

QImage screenshot(QSize size = {400, 200})
{
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(ground);
    return pixels;
}

QImage render(const CaptureFrame& frame, const QImage& pixels = screenshot())
{
    return Exporter::rendered(Image(pixels), frame, true).pixels();
}

/// From 100, 50 to 300, 150 on the usual screenshot.
Mark centred(Mark mark)
{
    mark.x = mark.y = 0.25;
    mark.width = mark.height = 0.5;
    return mark;
}

/// The rectangle around the pixels that are, or with `wanted` off are not, of that colour.
QRect areaOf(const QImage& pixels, const QColor& color, bool wanted = true)
{
    // Starts as a null rectangle, and uniting that with a pixel gives the pixel. If nothing
    // matches it stays null, which callers test with isNull or isValid.
    QRect area;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if ((pixels.pixel(x, y) == color.rgb()) == wanted)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

TEST(FrameRendering, EachMarkIsDrawnWhereItBelongs)
{
    struct Case {
        Mark mark;
        QPoint painted, untouched;
        QColor color = red;
    };
    // The marks span 100, 50 to 300, 150. A 20 wide stroke on the left edge reaches from 90 to
    // 110, so 108 is painted and 111 is not. The line's diagonal passes 150, 75, and with reverseY
    // 150, 125. An opacity of 7 counts as full, an unknown colour falls back to a default, and a
    // redaction stays black whatever its colour and opacity say.
    const Case cases[] = {
        {{.kind = Kind::rectangle}, {100, 50}, {200, 100}},
        {{.kind = Kind::rectangle, .color = "Black", .opacity = 7, .strokeWidth = 20},
         {108, 100},
         {111, 100},
         Qt::black},
        {{.kind = Kind::ellipse, .color = "No such colour"}, {200, 50}, {100, 50}},
        {{.kind = Kind::line}, {150, 75}, {150, 125}},
        {{.kind = Kind::line, .reverseY = true}, {150, 125}, {150, 75}},
        {{.kind = Kind::arrow, .reverseX = true}, {115, 150}, {285, 49}},
        {{.kind = Kind::redact, .color = "White", .opacity = 0}, {299, 149}, {300, 150}, Qt::black},
        {{.kind = Kind::stepNumber, .text = "I"}, {120, 100}, {102, 52}},
        {{.kind = Kind::stepNumber, .text = "I"}, {200, 100}, {102, 52}, Qt::white},
        {{.kind = Kind::clickMarker, .color = "#102030"}, {200, 50}, {102, 52}, {16, 32, 48}},
        {{.kind = Kind::clickMarker, .color = "Blue", .markerShape = "rectangle"}, {125, 50}, {99, 49}, {0, 122, 255}},
        {{.kind = Kind::clickMarker, .color = "Rubbish"}, {200, 50}, {102, 52}, {0xB2, 0x4F, 0x3E}},
        {{.kind = Kind::clickMarker, .markerShape = "none", .cursorStyle = "macPointer", .cursorHeight = 0.2},
         {205, 115},
         {194, 100},
         Qt::black},
    };
    for (int index = 0; const auto& [mark, painted, untouched, color] : cases) {
        const QImage page = render({.marks = {centred(mark)}});
        EXPECT_EQ(page.pixel(painted), color.rgb()) << index;
        EXPECT_EQ(page.pixel(untouched), ground.rgb()) << index;
        ++index;
    }
    const QImage text = render({.marks = {centred({.kind = Kind::text, .text = QString("word ").repeated(99)})}});
    EXPECT_TRUE(QRect(100, 50, 200, 100).contains(areaOf(text, ground, false)));
    EXPECT_GT(areaOf(text, red).height(), 60);
}

TEST(FrameRendering, RedactionsCoverEverythingAndABlurWhatCameBefore)
{
    // Redactions are drawn last, wherever they stand in the list. A blur is made from the
    // screenshot without its marks, so it hides an earlier line completely and leaves plain
    // ground; a line listed after it lies on top.
    const Mark line = centred({.kind = Kind::line}), blur = centred({.kind = Kind::blur});
    EXPECT_EQ(render({.marks = {centred({.kind = Kind::redact}), line, blur}}).pixel(200, 100), qRgb(0, 0, 0));
    EXPECT_EQ(render({.marks = {line, blur}}).pixel(200, 100), ground.rgb());
    EXPECT_EQ(render({.marks = {blur, line}}).pixel(200, 100), red.rgb());

    QImage edge = screenshot();
    QPainter(&edge).fillRect(200, 0, 200, 200, Qt::black);
    const QImage page = render({.marks = {blur}}, edge);
    // Where ground meets black, the blur mixes red 200 with 0 to roughly half. One row higher,
    // outside the mark, the pixel is still pure black.
    EXPECT_NEAR(qRed(page.pixel(200, 50)), 95, 8);
    EXPECT_EQ(page.pixel(200, 49), qRgb(0, 0, 0));
}

TEST(FrameRendering, ABarePageIsDrawnOnItsScreenshotAndWeighsWhatMakingItHolds)
{
    const QSize size(400, 200);
    const uchar* decoded = nullptr;
    // Remembers where the decoded pixels lie, to show below that a bare page is drawn into that
    // memory and not into a copy.
    const Image file(size, [&] {
        QImage pixels = screenshot(size);
        decoded = pixels.constBits();
        return pixels;
    });
    const Mark blur = centred({.kind = Kind::blur});
    const QImage page = Exporter::rendered(file, {.marks = {centred({.kind = Kind::line}), blur}}, false).pixels();
    EXPECT_EQ(page.constBits(), decoded);
    EXPECT_EQ(page.pixel(200, 100), ground.rgb());

    const qint64 screenshotBytes = 400 * 200 * 4;
    // The blurred 200 x 100, and twice the 250 x 150 around it that it is made from.
    const qint64 patchBytes = (200 * 100 + 2 * 250 * 150) * 4;
    // In the last case the crop ends at x = 200. Of the blur's 100 to 300 that leaves 100 columns,
    // and of the surroundings, 75 to 325, it leaves 125. The height stays at 100 and 150. A crop
    // or a title also needs a page of its own, four bytes a pixel.
    const struct {
        CaptureFrame frame;
        qint64 beyondScreenshot;
    } cases[] = {
        {{}, 0},
        {{.marks = {blur}}, patchBytes},
        {{.title = "A title"}, 400 * (200 + 120) * 4},
        {{.marks = {blur}, .crop = FrameCrop{.width = 0.5}}, 200 * 200 * 4 + (100 * 100 + 2 * 125 * 150) * 4},
    };
    for (int index = 0; const auto& [frame, beyond] : cases)
        EXPECT_EQ(Exporter::rendered(file, frame, true).workingBytes(), screenshotBytes + beyond) << index++;
}

TEST(FrameRendering, OnlyAPageWithNothingDrawnOnItIsReadSmaller)
{
    const Image file = Image::fromBytes(encodePNG(screenshot({400, 200}))).value();
    const struct {
        CaptureFrame frame;
        bool isSmaller;
    } cases[] = {
        {{}, true},
        {{.marks = {centred({.kind = Kind::line})}}, false},
        {{.title = "A title"}, false},
        {{.crop = FrameCrop{.width = 0.5}}, false},
    };
    // Halving both sides leaves a quarter of the bytes. Marks, a title or a crop keep the page at
    // full size even when a smaller one is asked for.
    for (int index = 0; const auto& [frame, isSmaller] : cases) {
        const Image page = Exporter::rendered(file, frame, true);
        EXPECT_EQ(page.pixels(2).size(), isSmaller ? QSize(200, 100) : page.size()) << index;
        EXPECT_EQ(page.workingBytes(2), isSmaller ? page.workingBytes() / 4 : page.workingBytes()) << index++;
    }
}

TEST(FrameRendering, ARedactionCoversWholePixelsWhicheverWayItWasDrawnAndHoweverFarDown)
{
    // Across, 0.501 × 400 = 200.4 and the negative width leads back to 99.6. Rounding outwards
    // gives 99 to 201, hence 102 columns, so no pixel is left half covered. Downwards it runs from
    // 60 back to 20.
    const Mark backwards{.kind = Kind::redact, .x = 0.501, .y = 0.3, .width = -0.252, .height = -0.2};
    EXPECT_EQ(areaOf(render({.marks = {backwards}}), Qt::black), QRect(99, 20, 102, 40));

    QImage longPage(20, 50'000, QImage::Format_ARGB32);
    longPage.fill(ground);
    const QImage page = render({.marks = {{.kind = Kind::redact, .y = 0.9, .width = 1, .height = 0.01},
                                          {.kind = Kind::stepNumber, .y = 0.8, .width = 1, .height = 0.001}}},
                               longPage);
    // 0.9 × 50,000 = 45,000, more than a signed 16-bit coordinate can hold, and the mark must
    // still land there.
    EXPECT_EQ(areaOf(page, Qt::black), QRect(0, 45'000, 20, 500));
    EXPECT_EQ(page.pixel(10, 40'025), red.rgb());
    EXPECT_EQ(page.pixel(10, 49'999), ground.rgb());
}

TEST(FrameRendering, ACropKeepsMarksInPlaceAndGetsTheBandBelowIt)
{
    // The crop starts at 40, 60 and measures 220 × 60. The redaction from 100, 50 to 300, 150
    // therefore begins at 60 across and is cut to 160 × 60. The note gets 120 rows below, with 24
    // columns free on either side.
    const CaptureFrame frame{.note = QString("A long note ").repeated(30),
                             .marks = {centred({.kind = Kind::redact})},
                             .crop = FrameCrop{.x = 0.1, .y = 0.3, .width = 0.55, .height = 0.3}};
    const QImage page = render(frame);
    EXPECT_EQ(page.size(), QSize(220, 60 + 120));
    EXPECT_EQ(areaOf(page, Qt::black), QRect(60, 0, 160, 60));
    EXPECT_TRUE(QRect(24, 55, 172, 55).contains(areaOf(page.copy(0, 60, 220, 120), Qt::white, false)));
    // A crop that reaches past the picture is cut to it, and a sliver of 0.2 rows still gives one
    // row.
    EXPECT_EQ(render({.crop = FrameCrop{.x = -1, .y = 0.999, .width = 1e308}}).size(), QSize(400, 1));
}

TEST(FrameRendering, MarksOnAReducedCopyLookLikeTheReducedExport)
{
    QImage pixels = screenshot({800, 400});
    QPainter(&pixels).fillRect(400, 0, 400, 400, Qt::black);
    const auto reduce = [](const QImage& image) { return image.scaled(200, 100, {}, Qt::SmoothTransformation); };
    const QImage reduced = reduce(pixels);
    for (const Mark& mark : {Mark{.kind = Kind::blur, .blurStrength = 40},
                             {.kind = Kind::rectangle, .strokeWidth = 24},
                             {.kind = Kind::redact}}) {
        const QImage exported = reduce(render({.marks = {centred(mark)}}, pixels));
        QImage shown = reduced;
        QPainter painter(&shown);
        // The full size is passed along so that strokes and blurs shrink with the picture: a
        // stroke of 24 becomes 6 on a copy a quarter as wide.
        MarkRenderer::drawAll(painter, {centred(mark)}, reduced, reduced.rect(), pixels.size());
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NEAR(qGreen(shown.pixel(x, 50)), qGreen(exported.pixel(x, 50)), 8) << int(mark.kind) << " at " << x;
    }
}

TEST(FrameRendering, TransparencyComesOutWhite)
{
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(areaOf(render({}, clear), Qt::white), clear.rect());
}

TEST(FrameRendering, RefusesBadCropsAndSizesWithoutReadingPixels)
{
    const auto failure = [](QSize size, std::optional<FrameCrop> crop = {}) {
        // Reading the pixels would throw another message, so the expected ones show that the
        // refusal comes first.
        const Image unread(size, []() -> QImage { throw std::logic_error("Read."); });
        return failureOf([&] { Exporter::rendered(unread, {.crop = crop}, false); });
    };
    // 63,040,000 pixels pass and one more row of 8000 does not. For INT_MAX squared the product
    // has to be worked out in something wider than int.
    EXPECT_EQ(failure({8000, 7880}), "");
    for (const QSize size : {QSize(8000, 7881), {0, 10}, {INT_MAX, INT_MAX}})
        EXPECT_EQ(failure(size), "Image is too large to render safely.");
    for (const FrameCrop crop : {FrameCrop{.width = 0}, {.height = -1}, {.x = qQNaN()}, {.width = qInf()}})
        EXPECT_EQ(failure({10, 10}, crop), "Invalid crop region.");
    // These numbers are finite, so they count as outside, not invalid. A crop at x = 1 starts just
    // past the last column, and 1e308 + 1e308 overflows to infinity.
    for (const FrameCrop crop : {FrameCrop{.x = 1}, {.y = -1}, {.x = 1e308, .width = 1e308}})
        EXPECT_EQ(failure({10, 10}, crop), "Crop is outside the image.");
}

TEST(FrameRendering, PDFPagesPlaceTitleAndNoteAroundThePicture)
{
    using enum PaperoutOptions::Descriptions;
    struct Case {
        const char* title;
        PaperoutOptions::Descriptions descriptions;
        bool captions;
        int pictureTop, height;
        std::optional<int> noteTop;
    };
    // A title takes 44 rows and a note 76. With both above, the picture starts at 120; with the
    // note below, it starts at 44 and the note at 44 + 200 = 244.
    for (const Case& one : {Case{"Title", beforeImage, true, 120, 320, 44},
                            {"Title", afterImage, true, 44, 320, 244},
                            {"Title", hidden, true, 44, 244},
                            {"", beforeImage, true, 76, 276, 0},
                            {"Title", beforeImage, false, 0, 200}}) {
        const QImage page = Exporter::pdfRendered(Image(screenshot()), {.title = one.title, .note = "HEFT"},
                                                  one.captions, {.descriptions = one.descriptions})
                                .pixels();
        EXPECT_EQ(page.height(), one.height);
        EXPECT_EQ(areaOf(page, ground), QRect(0, one.pictureTop, 400, 200));
        // Black in the top rows gives away the title. The note is not pure black, or the case
        // without a title would fail.
        EXPECT_EQ(areaOf(page.copy(0, 0, 400, 44), Qt::black).isValid(), *one.title && one.captions);
        if (one.noteTop)
            EXPECT_TRUE(areaOf(page.copy(0, *one.noteTop, 400, 76), Qt::white, false).isValid());
    }
}

TEST(FrameRendering, AbsurdMarksNeitherHangNorCrash)
{
    // Each kind meets all 64 pairs of place and extent, and getting an image of the right size
    // back is the whole demand.
    const double numbers[] = {1e308, -1e308, 1e9, -3, 0, 1e-300, qInf(), qQNaN()};
    CaptureFrame frame;
    for (const Kind kind : allCases<Kind>())
        for (const double place : numbers)
            for (const double extent : numbers)
                frame.marks.append({.kind = kind,
                                    .x = place,
                                    .y = -place,
                                    .width = extent,
                                    .height = extent,
                                    .text = "Text",
                                    .opacity = extent,
                                    .strokeWidth = place,
                                    .fontSize = extent,
                                    .blurStrength = place,
                                    .cursorStyle = "crosshair",
                                    .cursorHeight = extent});
    EXPECT_EQ(render(frame).size(), QSize(400, 200));
}

TEST(ClickMarkerRenderer, ReadsAndWritesColours)
{
    using namespace ClickMarkerRenderer;
    // Alpha comes last, unlike in Qt's own #AARRGGBB, and counts as FF when left out. Space around
    // the text is ignored, but not inside it.
    EXPECT_EQ(hex(color(" #b24f3e80\n").value()), "#B24F3E80");
    EXPECT_EQ(color("#E76F5C"), color("#E76F5CFF"));
    EXPECT_EQ(hex(QColor::fromRgbF(1, 0.5, 0)), "#FF8000FF");
    for (const char* text : {"E76F5C", "#E76F5", "#E76F5CF", "#E76F5G", "#0x6F5C", "#E7 6F5C", "#", ""})
        EXPECT_FALSE(color(text)) << text;
}

TEST(ClickMarkerRenderer, ThePreviewShowsWhatTheSettingsDrawAtAnyScale)
{
    const auto drawn = [](const ClicktrailSettings& settings, double scale = 1) {
        const QImage image = ClickMarkerRenderer::preview(settings, {200, 100}, scale);
        // The corner pixel serves as background, so the result is the box around whatever was
        // drawn.
        return areaOf(image, image.pixelColor(0, 0), false);
    };
    EXPECT_TRUE(drawn({.showCursor = false, .markClickedArea = false}).isNull());
    // 48 points and the outline, a quarter larger.
    EXPECT_EQ(drawn({.showCursor = false}), QRect(68, 18, 64, 64));
    EXPECT_EQ(drawn({.showCursor = false}, 2), QRect(136, 36, 128, 128));
    for (const auto style : allCases<ClicktrailSettings::CursorStyle>()) {
        const QRect cursor = drawn({.cursorStyle = style, .markClickedArea = false});
        // Whatever its style, the cursor must cover the clicked point, the middle of the preview.
        EXPECT_TRUE(cursor.contains(100, 50));
        EXPECT_NEAR(cursor.height(), 39, 9);
    }
}
