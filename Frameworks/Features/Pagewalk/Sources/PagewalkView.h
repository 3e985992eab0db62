#pragma once

#include "PagewalkFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The editor's column of pages, which also takes dropped image files.
class PagewalkView : public Surface {
public:
    explicit PagewalkView(const StoreOf<PagewalkFeature>& store);

    /// The line below a page's thumbnail.
    static QString caption(const CaptureFrame& page);
};

} // namespace lumagrid
