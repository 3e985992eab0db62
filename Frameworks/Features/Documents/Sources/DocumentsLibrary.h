#pragma once

#include "DocumentsFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The documents section: the table of documents with its search, bulk actions and the ways to make a new one.
class DocumentsLibrary : public Surface {
public:
    explicit DocumentsLibrary(const StoreOf<DocumentsFeature>& store);
};

} // namespace lumagrid
