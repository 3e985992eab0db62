/*
 * Turns screenshots into finished pages, with crop, caption bands and marks, and passes images on
 * to the writers of pictures, videos and PDFs. `rendered` and `pdfRendered` work out a
 * `PageLayout`, and `page` wraps it in an `Image` that carries its painting as a function. Bad
 * crops and oversized images are therefore refused when the page is set up, while a failed
 * allocation shows when its pixels are made.
 */
#include "Exporter.h"

#include "MarkRenderer.h"

#include <Imaging/Bitmap.h>
#include <Moviemint/Movieminter.h>
#include <Paperout/Paperouter.h>
#include <Pixelkern/CaptureError.h>
#include <Stillout/Stillouter.h>

#include <QPainter>
#include <QTextLayout>

#include <cstring>

namespace lumagrid::Exporter {

namespace {

// Must not be less than `titleBand` plus `noteBand`, now 44 + 76 = 120, because `bareLayout` tests
// the size limit with this band alone.
constexpr int captionBand = 120;
constexpr int titleBand = 44;
constexpr int noteBand = 76;
constexpr int captionMargin = 24;

/// Where the parts of a rendering lie, measured from its top.
struct PageLayout {
    /// The part of the screenshot that is shown, between two white bands.
    QRect shown;
    int above = 0;
    int below = 0;
    // The top of the text, not of its band. Unset means that no such text is drawn.
    std::optional<int> titleTop;
    std::optional<int> noteTop;
    const char* allocationFailure = "Could not allocate annotated image. Nothing was exported.";

    QSize size() const { return {shown.width(), above + shown.height() + below}; }
};

// Turns fractions of the image into whole pixels, clamping each edge by itself. At a width of
// 1000, `x` 0.1005 and `width` 0.25 give the edges 100 and 351. An `x` of -1 with a `width` of 2
// ends at 1 and so covers the full width.
QRect croppedPixels(const FrameCrop& crop, QSize size)
{
    const auto edge = [](double fraction, int side) { return std::clamp(fraction, 0.0, 1.0) * side; };
    // Outwards, but not for the sake of a rounding error.
    const auto from = [&](double fraction, int side) { return int(std::floor(edge(fraction, side) + 1e-6)); };
    // 0.07 * 100 comes out slightly above 7 and would round up to 8 without the small allowance.
    // The left edge has the opposite case: 0.29 * 100 falls just short of 29.
    const auto to = [&](double fraction, int side) { return int(std::ceil(edge(fraction, side) - 1e-6)); };
    const int left = from(crop.x, size.width()), top = from(crop.y, size.height());
    return {left, top, to(crop.x + crop.width, size.width()) - left, to(crop.y + crop.height, size.height()) - top};
}

PageLayout bareLayout(QSize size, const std::optional<FrameCrop>& crop)
{
    // Clamping does not remove a NaN, and converting one to `int` is undefined, so such values
    // must be stopped here.
    const auto isUsable = [](const FrameCrop& c) {
        return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.width) && std::isfinite(c.height)
            && c.width > 0 && c.height > 0;
    };
    if (crop && !isUsable(*crop))
        throw CaptureError::invalid("Invalid crop region.");
    // Counts the whole screenshot, even for a small crop, plus the largest caption: 3000 by 2000
    // counts as 3000 * 2120 pixels. The 64-bit height keeps the product from overflowing.
    if (size.isEmpty() || size.width() * (qint64(size.height()) + captionBand) > Image::pixelLimit)
        throw CaptureError::invalid("Image is too large to render safely.");
    if (!crop)
        return {.shown = QRect({}, size)};
    const QRect shown = croppedPixels(*crop, size);
    // A crop that starts at 1.2 has both edges clamped to the image's right side, which leaves a
    // width of zero.
    if (shown.isEmpty())
        throw CaptureError::invalid("Crop is outside the image.");
    return {.shown = shown, .allocationFailure = "Could not allocate cropped image."};
}

/// Counts lines instead of clipping, as a script from a fallback font makes its line taller.
void drawCaption(QPainter& painter, int top, int lines, QString text, const QFont& font, const QColor& color)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // `QTextLayout` lays out a single paragraph and breaks at this separator, not at a newline.
    QTextLayout layout(text.replace('\n', QChar::LineSeparator), font);
    layout.setTextOption(option);
    layout.beginLayout();
    // Text beyond the allowed number of lines is left out, so it cannot run into the screenshot or
    // off the page.
    for (double y = 0; layout.lineCount() < lines;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(painter.device()->width() - 2 * captionMargin);
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    painter.setPen(color);
    layout.draw(&painter, QPoint(captionMargin, top));
}

/// Whether the page is the screenshot alone, whole and without bands.
bool isBare(const PageLayout& layout, QSize screenshot)
{
    return layout.shown == QRect({}, screenshot) && layout.size() == screenshot;
}

QImage paintPage(QImage screenshot, const CaptureFrame& frame, const PageLayout& layout)
{
    const bool bare = isBare(layout, screenshot.size());
    if (frame.marks.isEmpty() && bare)
        return screenshot;
    // A bare page is drawn on the screenshot itself, which is then not held twice.
    QImage copy;
    if (!bare) {
        copy = allocateBitmap(layout.size(), QImage::Format_RGB32);
        // The layout was made from the image's stated size. If the actual pixels are fewer, the
        // row copies below would read past them.
        if (copy.isNull() || !screenshot.rect().contains(layout.shown))
            throw CaptureError::invalid(layout.allocationFailure);
        for (int y = 0; y < copy.height(); ++y) {
            const int row = y - layout.above;
            // Rows outside the screenshot become white, the others are copied at four bytes a
            // pixel. With a band of 44 above and a crop starting at row 10, page row 50 shows
            // screenshot row 16.
            if (row < 0 || row >= layout.shown.height())
                std::memset(copy.scanLine(y), 0xFF, size_t(copy.bytesPerLine()));
            else
                std::memcpy(copy.scanLine(y), screenshot.constScanLine(layout.shown.y() + row) + layout.shown.x() * 4L,
                            size_t(copy.bytesPerLine()));
        }
    }
    QImage& page = bare ? screenshot : copy;

    QPainter painter(&page);
    if (layout.titleTop)
        drawCaption(painter, *layout.titleTop, 1, frame.title, MarkRenderer::font(26, QFont::Bold), Qt::black);
    if (layout.noteTop)
        drawCaption(painter, *layout.noteTop, 2, frame.note, MarkRenderer::font(19, QFont::Normal), {85, 85, 85});
    // From here on the painter works in screenshot coordinates, which is why the captions come
    // first. With a crop at (100, 10) and 44 above, that corner lands on (0, 44). The clip keeps
    // marks out of the bands.
    painter.translate(QPoint(0, layout.above) - layout.shown.topLeft());
    painter.setClipRect(layout.shown);
    MarkRenderer::drawAll(painter, frame.marks, screenshot, layout.shown, screenshot.size());
    painter.end();
    return page;
}

Image page(const Image& image, const CaptureFrame& frame, const PageLayout& layout)
{
    const QSize size = layout.size();
    // Nothing is drawn on such a page, so a video or a thumbnail may read its screenshot smaller.
    if (frame.marks.isEmpty() && isBare(layout, image.size()) && image.isReducible())
        return Image::reducible(size, [image](int reduction) { return image.pixels(reduction); }, image.workingBytes());
    // Estimates the memory for painting: the screenshot, a second bitmap unless the page is bare,
    // and what the marks need.
    const qint64 bytes = image.workingBytes()
        + (isBare(layout, image.size()) ? 0 : qint64(size.width()) * size.height() * 4)
        + MarkRenderer::workingBytes(frame.marks, image.size(), layout.shown, image.size());
    // Captures by value, as the painting may run after the caller's frame and layout are gone.
    return {size, [=] { return paintPage(flattened(image.pixels()), frame, layout); }, bytes};
}

} // namespace

Image rendered(const Image& image, const CaptureFrame& frame, bool captions)
{
    PageLayout layout = bareLayout(image.size(), frame.crop);
    // One text is enough for the full band, and both keep fixed places. A picture 600 high puts
    // the title at 616 and the note at 655, on a page 720 high.
    if (captions && !(frame.title.isEmpty() && frame.note.isEmpty())) {
        layout.below = captionBand;
        layout.titleTop = layout.shown.height() + 16;
        layout.noteTop = layout.shown.height() + 55;
    }
    return page(image, frame, layout);
}

Image pdfRendered(const Image& image, const CaptureFrame& frame, bool captions, const PaperoutOptions& options)
{
    using enum PaperoutOptions::Descriptions;
    PageLayout layout = bareLayout(image.size(), frame.crop);
    if (captions && !frame.title.isEmpty()) {
        layout.above = titleBand;
        layout.titleTop = 5;
    }
    if (captions && !frame.note.isEmpty() && options.descriptions != hidden) {
        const bool after = options.descriptions == afterImage;
        // Worked out before the band is added, as `above` still has to mean the title's band
        // alone. With a title and a picture 600 high, the note starts at 44 + 11 = 55 before the
        // image, or at 655 after it.
        layout.noteTop = layout.above + (after ? layout.shown.height() : 0) + 11;
        (after ? layout.below : layout.above) += noteBand;
    }
    // Both bands together are no higher than the one that the size limit allows for.
    if (layout.titleTop || layout.noteTop)
        layout.allocationFailure = "Could not allocate PDF page image.";
    return page(image, frame, layout);
}

void writeImages(const QList<Image>& images, const QString& folder, bool jpeg)
{
    Stillouter::writeImages(images, folder, jpeg);
}

// Not a coroutine itself: it returns the task of `Movieminter`, and takes its arguments by value
// so that they can be moved on.
Task<> video(QList<Image> images, QString destination, qint64 fps, QString quality)
{
    return Movieminter::video(std::move(images), std::move(destination), fps, std::move(quality));
}

QRectF pdfImageBounds(QSizeF imageSize, QSizeF paperSize, const PaperoutOptions& options)
{
    return Paperouter::pdfImageBounds(imageSize, paperSize, options);
}

void searchablePDF(const QList<Image>& images, const QString& destination, const PaperoutOptions& options,
                   const QString& title, bool searchable)
{
    Paperouter::searchablePDF(images, destination, options, title, searchable);
}

} // namespace lumagrid::Exporter
