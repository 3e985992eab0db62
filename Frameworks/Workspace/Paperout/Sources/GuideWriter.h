#pragma once

#include "DocumentPDFWriter.h"

#include <Media/PDFWriter.h>

#include <stop_token>

namespace lumagrid {

/// All that a guide is made from; it has at least one page.
struct Guide {
    QList<DocumentPDFPage> pages;
    PaperoutOptions options;
    QString title;
};

/// Lays out the pages of a guide, as a writer for `runWriter`.
class GuideWriter {
public:
    GuideWriter(PDFWriter::Output output, Guide guide, DocumentPDFWriter::ImageEncoder encoder);

    QByteArray prepare(const Image& image, const std::stop_token&) const;
    void add(qsizetype index, const QByteArray& jpeg);
    void finish() { m_pdf.finish(); }

private:
    /// A text with the style and the height that it has on the page.
    struct Block {
        QString text;
        PDFTextStyle style;
        double height;
    };

    Block fitted(const QString& text, PDFTextStyle style, double width, double room) const;
    void drawCover(QSizeF size);
    void drawPage(const DocumentPDFPage& page, const QByteArray& jpeg, qint64 step, QSizeF size);
    void drawFooterLine(QSizeF size);

    Guide m_guide;
    DocumentPDFWriter::ImageEncoder m_encoder;
    PDFWriter m_pdf;
};

} // namespace lumagrid
