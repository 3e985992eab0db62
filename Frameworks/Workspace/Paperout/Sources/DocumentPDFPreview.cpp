/*
 * Renders a guide through DocumentPDFWriter with an encoder of its own, which takes small JPEG
 * files from a shared cache for steps near the shown page and a grey pixel for the rest. The
 * layout goes by the size of the `Image`, not of the JPEG, so it stays that of the export.
 */
#include "DocumentPDFPreview.h"

#include "PDFPages.h"

#include <Imaging/Scaling.h>

#include <mutex>

namespace lumagrid {

/// The small JPEG files of the pages shown last, those of a cancelled rendering included.
class DocumentPDFPreview::Cache {
public:
    QByteArray jpeg(const Image& image, PaperoutOptions::ImageQuality quality)
    {
        // The sheet shows a page at one and a half pixels to the point.
        constexpr QSize bounds(1200, 1200);
        std::unique_lock lock(m_mutex);
        for (const Entry& entry : m_entries)
            if (entry.image == image && entry.quality == quality)
                return entry.jpeg;
        // Scaling and encoding run without the lock, so threads can make different images at the
        // same time.
        lock.unlock();
        const QByteArray made = PDFPages::jpeg(scaled(image.pixels(), fittedSize(image.size(), bounds)), quality);
        lock.lock();
        return m_entries.emplace_back(Entry{image, quality, made}).jpeg;
    }

    void keepOnly(const QList<Image>& images)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Entry& entry) { return !images.contains(entry.image); });
    }

private:
    struct Entry {
        Image image;
        PaperoutOptions::ImageQuality quality;
        QByteArray jpeg;
    };

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

DocumentPDFPreview::DocumentPDFPreview() : m_cache(std::make_shared<Cache>()) {}

Task<QByteArray> DocumentPDFPreview::render(QList<DocumentPDFPage> pages, PaperoutOptions options, QString title,
                                            qint64 shownPage) const
{
    // With a cover, page 0 is step -1, and `mid(-7, 13)` gives the first six steps; page 10 is
    // step 9 and gives steps 3 to 15, counted from 0.
    const qint64 shownStep = std::min<qint64>(shownPage - options.cover, pages.size() - 1);
    QList<Image> nearby;
    for (const DocumentPDFPage& page : pages.mid(shownStep - reach, 2 * reach + 1))
        nearby.append(page.image);
    m_cache->keepOnly(nearby);

    QImage grey(1, 1, QImage::Format_RGB32);
    grey.fill(qRgb(238, 240, 243));
    // The encoder holds the cache by shared pointer, so a rendering may outlive the preview that
    // started it.
    const auto encoder = [cache = m_cache, nearby, box = PDFPages::jpeg(grey, options.imageQuality)](
                             const Image& image, PaperoutOptions::ImageQuality quality) {
        return nearby.contains(image) ? cache->jpeg(image, quality) : box;
    };
    return DocumentPDFWriter::render(std::move(pages), options, std::move(title), {}, encoder);
}

} // namespace lumagrid
