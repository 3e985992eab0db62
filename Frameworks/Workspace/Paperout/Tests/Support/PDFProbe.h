#pragma once

#include <QImage>
#include <QList>

#include <gtest/gtest.h>

namespace lumagrid {

/// A PDF file as qpdf and Poppler see it. Rectangles are in points from the top left.
class PDFProbe {
public:
    struct Word {
        QString text;
        QRectF box;
    };
    struct Page {
        QSizeF size;
        QList<Word> words;

        QString text() const;
        /// Null when the word is not there.
        QRectF boxOf(const QString& word) const;
    };

    /// Expects the file to be sound.
    explicit PDFProbe(QString path);

    QString title() const;
    /// The pixel size of each embedded JPEG file.
    QList<QSize> imageSizes() const;
    /// At one pixel to the point.
    QImage rendered(int page) const;
    /// The rectangle around everything of that colour.
    QRect areaOf(int page, const QColor& color) const;

    QList<Page> pages;

private:
    QString m_path;
};

/// Whether no edge is further off than `tolerance`.
testing::AssertionResult isNear(const QRectF& actual, const QRectF& expected, double tolerance);

} // namespace lumagrid
