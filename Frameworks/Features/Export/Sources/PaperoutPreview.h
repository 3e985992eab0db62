#pragma once

#include "ExportFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The sheet in which a document's guide is arranged, previewed page by page and exported.
class PaperoutPreview : public Surface {
public:
    explicit PaperoutPreview(StoreOf<ExportFeature> store);

    /// Shows the sheet over the window of `owner` whenever `configurePDF` is set.
    static void attach(QWidget* owner, const StoreOf<ExportFeature>& store);

    /// "Cover" or "Step 3".
    static QString caption(qint64 page, const PaperoutOptions& options);

private:
    QWidget* header() const;
    QWidget* previewColumn() const;
    QWidget* footer() const;

    StoreOf<ExportFeature> m_store;
};

} // namespace lumagrid
