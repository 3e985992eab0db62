#pragma once

#include "RewindlogFeature.h"

#include <Stylekit/Layout.h>

namespace lumagrid {

/// The frames of the current session beside the capture screens, as they arrive, with their quick exports.
class ResultsView : public Surface {
public:
    explicit ResultsView(const StoreOf<RewindlogFeature>& store, const std::function<void()>& collapse = {});
};

} // namespace lumagrid
