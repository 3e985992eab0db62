#pragma once

#include "DocumentPDFWriter.h"

namespace lumagrid {

/// Renders a guide for the screen, again and again as its options change. The layout is that of the export, but the
/// images are small, and each is made only once for as long as the pages keep the same `Image` handles.
class DocumentPDFPreview {
public:
    DocumentPDFPreview();

    Task<QByteArray> render(QList<DocumentPDFPage> pages, PaperoutOptions options, QString title) const;

private:
    class Cache;
    std::shared_ptr<Cache> m_cache;
};

} // namespace lumagrid
