/*
 * Writes a PDF with one image to a page and the recognised words hidden beneath it.
 * SearchableWriter does the work in two steps: `prepare` makes the JPEG and reads the words
 * without touching the PDF, and `add` draws the result. `write` leaves the calls to
 * `runFileWriter`, while `searchablePDF` makes them itself in a loop and commits the file at the
 * end.
 */
#include "Paperouter.h"

#include "PDFPages.h"

#include <Imaging/Bitmap.h>
#include <Media/PDFWriter.h>
#include <Media/TextRecognizer.h>
#include <Storage/Text.h>

namespace lumagrid::Paperouter {

namespace {

constexpr const char* family = "Helvetica";

/// The margin as it counts: none around a page of the image's own size.
double effectiveMargin(const PaperoutOptions& options)
{
    // Values outside 0 to 100 are pulled in, so 150 counts as 100.
    return options.paper == PaperoutOptions::Paper::image ? 0 : std::clamp(options.margin, 0.0, 100.0);
}

class SearchableWriter {
public:
    struct Page {
        QSize size;
        QByteArray jpeg;
        QList<RecognizedWord> words;
    };

    /// What preparing a page holds at most: the image, its JPEG (up to a byte a pixel for a photograph at high
    /// quality, with the room it grew in) and what reading the image takes once the JPEG is made from it.
    qint64 weight(const Image& image) const
    {
        // Recognition needs memory of its own, which counts only when there is text to read.
        return weightInFlight(image) + (m_searchable ? TextRecognizer::workingBytes(image.size()) : 0);
    }

    SearchableWriter(ExportFile file, const QList<Image>& images, const PaperoutOptions& options, const QString& title,
                     bool searchable)
        : m_options(options), m_searchable(searchable), m_pdf(title, PDFPages::outputTo(std::move(file)))
    {
        // The cover is drawn on construction, and so comes before the first `add`.
        if (options.cover)
            addCover(title, images);
    }

    Page prepare(const Image& image, const std::stop_token& stop) const
    {
        // JPEG has no transparency, so the pixels are flattened first. The recogniser gets the
        // same pixels, moved, and must therefore come after the encoding.
        QImage pixels = flattened(image.pixels());
        Page page{image.size(), PDFPages::jpeg(pixels, m_options.imageQuality)};
        if (m_searchable)
            page.words = m_recognizer.words(std::move(pixels), stop);
        return page;
    }

    void add(qsizetype index, const Page& page)
    {
        const QSizeF size = pageSize(page.size);
        const QRectF bounds = pdfImageBounds(page.size, size, m_options);
        m_pdf.beginPage(size);
        // The words go first so that the image covers them; the numbers below are drawn after it
        // and stay visible.
        for (const RecognizedWord& word : page.words)
            drawHidden(word, bounds);
        m_pdf.drawJPEG(page.jpeg, bounds);

        // The cover is not counted: the first image is number 1 with or without one.
        const QString number = QString::number(index + 1);
        if (m_options.pageNumbers)
            m_pdf.drawLine(number, {family, 10}, {size.width() / 2, 10});
        if (m_options.stepNumbers)
            m_pdf.drawLine("Step " + number, {family, 12},
                           {std::max(effectiveMargin(m_options), 10.0), size.height() - 20});
        m_pdf.endPage();
    }

    void finish() { m_pdf.finish(); }

private:
    QSizeF pageSize(QSizeF image) const
    {
        if (m_options.paper != PaperoutOptions::Paper::image || image.isEmpty())
            return PDFPages::standardSize(m_options);
        // Landscape turns only upright images: 320 by 500 gets a page of 500 by 320, on which the
        // image is then fitted, while 500 by 320 stays as it is.
        return m_options.landscape && image.width() < image.height() ? image.transposed() : image;
    }

    void addCover(const QString& title, const QList<Image>& images)
    {
        // An empty list gives a default image here, whose size leads to the standard paper if it
        // is empty.
        const QSizeF size = pageSize(images.value(0).size());
        const double baseline = 0.65 * size.height();
        // On a page 595 wide, a title of 40 characters starts at 595 / 40 * 1.5, about 22, and one
        // of up to 24 gets the full 36. Counting at least one character avoids a division by zero
        // for an empty title.
        const double titleSize =
            std::min(size.width() / double(std::max<qsizetype>(graphemeCount(title), 1)) * 1.5, 36.0);
        PDFTextStyle titleStyle{family, titleSize};
        // That size suits small Latin letters; capitals and Chinese characters are up to twice as wide.
        if (const double width = m_pdf.lineWidth(title, titleStyle), room = size.width() - 72; room > 0 && width > room)
            titleStyle.size *= room / width;
        m_pdf.beginPage(size);
        m_pdf.drawLine(title, titleStyle, {36, baseline});
        m_pdf.drawLine(QString(images.size() == 1 ? "%1 page" : "%1 pages").arg(images.size()), {family, 16},
                       {36, baseline - 50});
        m_pdf.endPage();
    }

    // Transparent text would be left out of the file, so it is white, and the image goes on top of it.
    void drawHidden(const RecognizedWord& word, const QRectF& image)
    {
        // The box is in fractions of the image, measured from its top, while the page counts from
        // the bottom. A box ending at 0.25 on an image 400 high at y 36 gives 36 + 0.75 * 400 =
        // 336.
        const QRectF& box = word.box;
        m_pdf.drawLine(word.text, {family, std::max(box.height() * image.height(), 4.0), QFont::Normal, Qt::white},
                       {image.x() + box.x() * image.width(), image.y() + (1 - box.bottom()) * image.height()},
                       box.width() * image.width());
    }

    PaperoutOptions m_options;
    bool m_searchable;
    TextRecognizer m_recognizer;
    PDFWriter m_pdf;
};

} // namespace

Task<> write(QList<Image> images, QString destination, PaperoutOptions options, QString title, ExportProgress progress)
{
    // The first `images` is what the runner works through; the second starts the arguments for
    // SearchableWriter's constructor, which needs the list for the cover. Being used twice, it is
    // not moved.
    return runFileWriter<SearchableWriter>(std::move(destination), images, std::move(progress), images, options,
                                           std::move(title), true);
}

void searchablePDF(const QList<Image>& images, const QString& destination, const PaperoutOptions& options,
                   const QString& title, bool searchable, const ExportProgress& progress)
{
    const auto file = std::make_shared<ReplacementFile>(destination, ReplacementFile::Leftover::listed);
    SearchableWriter writer(file, images, options, title, searchable);
    for (qsizetype index = 0; index < images.size(); ++index) {
        checkCancellation();
        // The empty stop token never asks for a stop, so cancelling relies on the checks around
        // the pages.
        writer.add(index, writer.prepare(images[index], {}));
        if (progress)
            progress(index + 1);
    }
    writer.finish();
    // The last chance to cancel: an exception up to here skips `commit`.
    checkCancellation();
    file->commit();
}

QRectF pdfImageBounds(QSizeF imageSize, QSizeF paperSize, const PaperoutOptions& options)
{
    if (imageSize.isEmpty())
        return {};
    const double inset = 2 * effectiveMargin(options);
    // A4 upright with a margin of 36 and page numbers leaves 523 by 750. Wide margins on small
    // paper could make this negative, so it is at least 1 by 1.
    const QSizeF room = (paperSize - QSizeF(inset, inset + (options.pageNumbers ? 20 : 0))).expandedTo({1, 1});
    const double fit = std::min(room.width() / imageSize.width(), room.height() / imageSize.height());
    const QSizeF size =
        imageSize * (options.imageSize == PaperoutOptions::ImageSize::fitToPage ? fit : std::min(fit, 1.0));
    // The image is centred on the whole paper, so the 20 kept for the number is split: at most 750
    // high on 842, it leaves 46 or more at either end.
    return {QPointF(paperSize.width() - size.width(), paperSize.height() - size.height()) / 2, size};
}

} // namespace lumagrid::Paperouter
