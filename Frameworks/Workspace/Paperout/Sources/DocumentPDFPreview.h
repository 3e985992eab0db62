#pragma once

#include "DocumentPDFWriter.h"

namespace lumagrid {

/// Renders a guide for the screen, again and again as its options change. The layout is that of the export, but the
/// images are small, and each is made only once for as long as the pages keep the same `Image` handles.
class DocumentPDFPreview {
public:
    /// How many pages to either side of the one on screen get their image.
    static constexpr qint64 reach = 6;

    DocumentPDFPreview();

    /// Beyond the reach of `shownPage` a grey box stands for each image, so a long guide is as quick as a short one.
    Task<QByteArray> render(QList<DocumentPDFPage> pages, PaperoutOptions options, QString title,
                            qint64 shownPage = 0) const;

private:
    class Cache;
    std::shared_ptr<Cache> m_cache;
};

} // namespace lumagrid
