#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace lumagrid {

/// How a text looks. Characters that the family lacks come from other installed fonts.
struct PDFTextStyle {
    const char* family;
    double size;
    QFont::Weight weight = QFont::Normal;
    QColor color = QColorConstants::Black;
    bool centred = false;
};

/// Draws a PDF page by page and hands each finished page on, for one thread at a time. Failures throw `Error`.
///
/// Coordinates are the PDF's own: points from the bottom left, so a rectangle's `y` is its lower edge.
class PDFWriter {
public:
    using Output = std::function<void(QByteArrayView)>;

    PDFWriter(const QString& title, Output output);
    ~PDFWriter();

    /// Begins a white page.
    void beginPage(QSizeF size);
    void endPage();
    void finish();

    void fill(const QRectF& rect, const QColor& color);
    void stroke(const QRectF& rect, double lineWidth, const QColor& color);
    /// Embeds the bytes as they are.
    void drawJPEG(const QByteArray& jpeg, const QRectF& rect);

    /// The height of `text` wrapped to `width`, in whole points.
    double textHeight(const QString& text, const PDFTextStyle& style, double width) const;
    /// Wraps `text` to the rectangle's width, from its upper edge down.
    void drawText(const QString& text, const PDFTextStyle& style, const QRectF& rect);
    double lineWidth(const QString& text, const PDFTextStyle& style) const;
    /// One line whose baseline starts at `origin`, stretched to `width` if there is one.
    void drawLine(const QString& text, const PDFTextStyle& style, QPointF origin, std::optional<double> width = {});

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

} // namespace lumagrid
