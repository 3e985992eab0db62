/*
 * Reads a PDF file through command-line tools and turns their output into values that tests can
 * compare. The constructor parses the words and page sizes once into `pages`; the title, image
 * sizes and renderings run a tool at each call, so they show the file as it is at that moment.
 * areaOf builds on rendered, and boxOf returns rectangles suited to isNear.
 */
#include "PDFProbe.h"

#include <Testing/Testing.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace lumagrid {

QString PDFProbe::Page::text() const
{
    QStringList texts;
    for (const Word& word : words)
        texts.append(word.text);
    return texts.join(' ');
}

QRectF PDFProbe::Page::boxOf(const QString& word) const
{
    const auto found = std::ranges::find(words, word, &Word::text);
    return found == words.end() ? QRectF() : found->box;
}

PDFProbe::PDFProbe(QString path) : m_path(std::move(path))
{
    outputOf("qpdf", {"--check", m_path});
    QXmlStreamReader xml(outputOf("pdftotext", {"-bbox", m_path, "-"}));
    // Reads from the element the reader stands on, so it has to be called before readElementText
    // moves on to the end tag. A missing attribute counts as 0.
    const auto number = [&](const char* name) { return xml.attributes().value(name).toDouble(); };
    // atEnd is also true after a parse error, so broken output ends the loop with the pages read
    // so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append({{number("width"), number("height")}});
        } else if (xml.name() == u"word") {
            const QRectF box(QPointF(number("xMin"), number("yMin")), QPointF(number("xMax"), number("yMax")));
            pages.last().words.append({xml.readElementText(), box});
        }
    }
}

QString PDFProbe::title() const
{
    return QRegularExpression("Title: +(.*)").match(outputOf("pdfinfo", {m_path})).captured(1);
}

QList<QSize> PDFProbe::imageSizes() const
{
    QList<QSize> sizes;
    const QString list = outputOf("pdfimages", {"-list", m_path});
    // Takes width and height from rows of type `image` whose encoding is `jpeg`; masks and other
    // encodings do not match.
    for (const auto& row : QRegularExpression(R"(image +(\d+) +(\d+) .* jpeg )").globalMatch(list))
        sizes.append({row.captured(1).toInt(), row.captured(2).toInt()});
    return sizes;
}

QImage PDFProbe::rendered(int page) const
{
    // Pages count from 0 here but from 1 in pdftoppm. Given no output name, it writes the picture
    // to standard output.
    const QString number = QString::number(page + 1);
    return QImage::fromData(outputOf("pdftoppm", {"-r", "72", "-f", number, "-l", number, m_path}));
}

QRect PDFProbe::areaOf(int page, const QColor& color) const
{
    const QImage pixels = rendered(page);
    // Starts null and stays so when no pixel matches. Each channel may differ by up to 11, which
    // leaves room for lossy compression: a blue of 244 still matches 255, 243 does not.
    QRect area;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (const QRgb pixel = pixels.pixel(x, y); std::abs(qRed(pixel) - color.red()) < 12
                && std::abs(qGreen(pixel) - color.green()) < 12 && std::abs(qBlue(pixel) - color.blue()) < 12)
                area |= QRect(x, y, 1, 1);
    return area;
}

testing::AssertionResult isNear(const QRectF& actual, const QRectF& expected, double tolerance)
{
    // Two opposite corners cover all four edges, so a wrong size shows as well as a wrong
    // position.
    const QPointF near = actual.topLeft() - expected.topLeft(), far = actual.bottomRight() - expected.bottomRight();
    QString both;
    QDebug(&both) << actual << "against" << expected;
    return testing::AssertionResult(
               std::max({std::abs(near.x()), std::abs(near.y()), std::abs(far.x()), std::abs(far.y())}) <= tolerance)
        << qPrintable(both);
}

} // namespace lumagrid
