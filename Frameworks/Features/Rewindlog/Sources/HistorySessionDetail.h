#pragma once

#include "RewindlogFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The current session: what it is, what can be made of it, its frames and their export.
class HistorySessionDetail : public Surface {
public:
    explicit HistorySessionDetail(const StoreOf<RewindlogFeature>& store);
};

} // namespace lumagrid
