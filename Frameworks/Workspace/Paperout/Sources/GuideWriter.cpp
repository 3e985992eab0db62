/*
 * Draws a guide page by page into a PDFWriter: the constructor writes the cover, `add` one step,
 * and `finish` ends the file. Encoding is kept apart in `prepare`, which leaves the PDF alone. On
 * a step's page the texts are set first, each shrunk until it leaves room for the image, which
 * then fills what remains above the footer.
 */
#include "GuideWriter.h"

namespace lumagrid {

using DocumentPDFWriter::accent;
using DocumentPDFWriter::margin;

namespace {

constexpr QColor darkGrey(85, 85, 85), grey(128, 128, 128), borderGrey(217, 217, 217), hairlineGrey(230, 230, 230);

constexpr const char* family = "Inter";
constexpr PDFTextStyle coverTitleStyle{family, 22, QFont::Bold, QColorConstants::Black, true};
constexpr PDFTextStyle stepCountStyle{family, 9, QFont::Normal, grey, true};
constexpr PDFTextStyle stepLabelStyle{family, 9, QFont::DemiBold, accent};
constexpr PDFTextStyle titleStyle{family, 16, QFont::Bold};
constexpr PDFTextStyle descriptionStyle{family, 10, QFont::Normal, darkGrey};
constexpr PDFTextStyle pageNumberStyle{family, 8, QFont::Normal, grey, true};

// Content ends here, clear of the footer line at 48 and the page number below it.
constexpr double footerHeight = 62;

} // namespace

// `m_guide` is declared before `m_pdf` and so is already filled when its title is read; the
// parameter has been moved from by then.
GuideWriter::GuideWriter(PDFWriter::Output output, Guide guide, DocumentPDFWriter::ImageEncoder encoder)
    : m_guide(std::move(guide)), m_encoder(std::move(encoder)), m_pdf(m_guide.title, std::move(output))
{
    if (!m_guide.options.cover)
        return;
    // On paper of the image's size, the first step decides how large the cover is.
    const QSizeF size = DocumentPDFWriter::paperSize(m_guide.options, m_guide.pages.constFirst().image.size());
    m_pdf.beginPage(size);
    drawCover(size);
    m_pdf.endPage();
}

QByteArray GuideWriter::prepare(const Image& image, const std::stop_token&) const
{
    return m_encoder(image, m_guide.options.imageQuality);
}

void GuideWriter::add(qsizetype index, const QByteArray& jpeg)
{
    const DocumentPDFPage& page = m_guide.pages.at(index);
    const QSizeF size = DocumentPDFWriter::paperSize(m_guide.options, page.image.size());
    m_pdf.beginPage(size);
    drawPage(page, jpeg, index + 1, size);
    m_pdf.endPage();
}

// A step has one page however long its texts are, so one that would run off it is set smaller.
GuideWriter::Block GuideWriter::fitted(const QString& text, PDFTextStyle style, double width, double room) const
{
    constexpr double smallestSize = 4;
    double height = m_pdf.textHeight(text, style, width);
    // A description of size 10 can shrink six times, down to 4. A text still too high at that size
    // is returned as it is, so `height` may exceed `room`.
    while (height > room && style.size > smallestSize) {
        style.size -= 1;
        height = m_pdf.textHeight(text, style, width);
    }
    return {text, style, height};
}

void GuideWriter::drawCover(QSizeF size)
{
    const double middle = size.height() / 2, titleWidth = size.width() - 4 * margin;
    const Block title = fitted(m_guide.title, coverTitleStyle, titleWidth, middle - margin);
    // The title grows upwards, and a second line would run through a bar that stayed put.
    m_pdf.fill({size.width() / 2 - 14, middle + std::max(34.0, title.height + 7), 28, 2}, accent);
    m_pdf.drawText(title.text, title.style, {2 * margin, middle, titleWidth, title.height});

    const qsizetype steps = m_guide.pages.size();
    m_pdf.drawText(QString::number(steps) + (steps == 1 ? " step" : " steps"), stepCountStyle,
                   {margin, middle - 26, size.width() - 2 * margin, 14});
    drawFooterLine(size);
}

void GuideWriter::drawPage(const DocumentPDFPage& page, const QByteArray& jpeg, qint64 step, QSizeF size)
{
    using Descriptions = PaperoutOptions::Descriptions;
    const PaperoutOptions& options = m_guide.options;
    const double width = size.width() - 2 * margin;
    // An image lower than 72 points reserves only its own height.
    const double leastImageHeight = std::min(page.image.height(), 72);

    // The texts take what they need from either end, and the image gets the rest.
    double top = size.height() - margin, bottom = footerHeight;
    const auto draw = [&](const QString& text, const PDFTextStyle& style, double gap, bool aboveImage = true) {
        if (text.isEmpty())
            return;
        // `room` counts what earlier texts have used, so the order of the calls below decides who
        // gets space first. On A4 landscape without a step label, a title may take 559 - 62 - 8 -
        // 72 = 417 points.
        const Block block = fitted(text, style, width, top - bottom - gap - leastImageHeight);
        m_pdf.drawText(block.text, block.style,
                       {margin, aboveImage ? top - block.height : bottom, width, block.height});
        // The gap is used up only with a text, so an empty title or note moves nothing.
        if (aboveImage)
            top -= block.height + gap;
        else
            bottom += block.height + gap;
    };
    if (options.stepNumbers)
        draw(QString("Step %1").arg(step), stepLabelStyle, 4);
    draw(page.title, titleStyle, 8);
    if (options.descriptions != Descriptions::hidden)
        draw(page.description, descriptionStyle, 12, options.descriptions == Descriptions::beforeImage);

    // The height is kept at 1 or more, since texts that did not fit even at the smallest size can
    // use up the whole area.
    const QRectF image =
        DocumentPDFWriter::imageRect(page.image.size(), {margin, bottom, width, std::max(top - bottom, 1.0)},
                                     options.imageSize == PaperoutOptions::ImageSize::fitToPage);
    m_pdf.drawJPEG(jpeg, image);
    // Moved out by half its width, the line runs around the image and covers none of it.
    m_pdf.stroke(image.adjusted(-0.25, -0.25, 0.25, 0.25), 0.5, borderGrey);

    drawFooterLine(size);
    if (options.pageNumbers) {
        // The count of pages up to this step is also its page number: step 1 after a cover is page
        // 2.
        const qint64 number = DocumentPDFWriter::pageCount(step, options);
        const qint64 total = DocumentPDFWriter::pageCount(m_guide.pages.size(), options);
        m_pdf.drawText(QString("%1 / %2").arg(number).arg(total), pageNumberStyle, {margin, 32, width, 12});
    }
}

void GuideWriter::drawFooterLine(QSizeF size)
{
    m_pdf.fill({54, 48, size.width() - 108, 0.5}, hairlineGrey);
}

} // namespace lumagrid
