/*
 * Renders the PDF preview with small JPEG files of the pages and keeps those files between
 * renderings, so that a change to one page does not compress the others again. Each rendering
 * first drops the pages that are no longer in the document.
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
        // Scaling and compressing are slow and run without the lock, so that other threads can use
        // the cache meanwhile.
        lock.unlock();
        const QByteArray made = PDFPages::jpeg(scaled(image.pixels(), fittedSize(image.size(), bounds)), quality);
        lock.lock();
        // The bytes are copied for the caller before the lock is released.
        return m_entries.emplace_back(Entry{image, quality, made}).jpeg;
    }

    void keepOnly(const QList<DocumentPDFPage>& pages)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const Entry& entry) {
            // Only the image is compared, so a page that stays keeps its files in every quality.
            return std::ranges::find(pages, entry.image, &DocumentPDFPage::image) == pages.end();
        });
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

Task<QByteArray> DocumentPDFPreview::render(QList<DocumentPDFPage> pages, PaperoutOptions options, QString title) const
{
    m_cache->keepOnly(pages);
    // The bound function shares ownership of the cache, so a rendering can outlast this object.
    return DocumentPDFWriter::render(std::move(pages), options, std::move(title), {},
                                     std::bind_front(&Cache::jpeg, m_cache));
}

} // namespace lumagrid
