#pragma once

#include "DocumentsFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The documents that match the search, a row each, below the names of the columns.
class DocumentsTable : public Surface {
public:
    explicit DocumentsTable(const StoreOf<DocumentsFeature>& store);
};

} // namespace lumagrid
