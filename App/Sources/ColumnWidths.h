#pragma once

#include "AppFeature.h"

namespace lumagrid {

/// How the regular layout shares out its width.
struct ColumnWidths {
    static constexpr double minimumSidebar = 180, maximumSidebar = 300;
    static constexpr double minimumCapture = 460, wantedResults = 320;

    double sidebar;
    double maximumCapture;
    /// The main column; the results take what is left.
    double main;
    bool showsResults;

    ColumnWidths(const AppFeature::State& state, double width)
        : sidebar(state.sidebarVisible ? std::clamp(state.sidebarSize > 0 ? state.sidebarSize : 0.177 * width,
                                                    minimumSidebar, maximumSidebar)
                                       : 0),
          maximumCapture(std::max(width - sidebar - wantedResults, minimumCapture)), main(width - sidebar),
          showsResults(isCapture(state.section) && state.resultsVisible)
    {
        if (showsResults)
            main = std::clamp(state.captureSize > 0 ? state.captureSize : 0.486 * main, minimumCapture, maximumCapture);
    }
};

} // namespace lumagrid
