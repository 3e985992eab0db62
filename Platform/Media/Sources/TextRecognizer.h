#pragma once

#include <QImage>

#include <memory>
#include <stop_token>

namespace lumagrid {

/// A word found in an image.
struct RecognizedWord {
    QString text;
    /// As wide as the word and as high as its line, in fractions of the image from the top left.
    QRectF box;
};

/// Finds the English text in screenshots, on any number of threads at once.
class TextRecognizer {
public:
    TextRecognizer();
    ~TextRecognizer();

    /// The words of an opaque image in reading order; none when stopped. Throws `Error` when recognition fails.
    QList<RecognizedWord> words(QImage image, const std::stop_token& stop = {}) const;

    /// The most that `words` holds at once for an image of `size`, beyond the image's own four bytes a pixel, when it
    /// is given the image's only copy.
    static qint64 workingBytes(QSize size);

private:
    class Engines;
    std::unique_ptr<Engines> m_engines;
};

} // namespace lumagrid
