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

    /// The least the window may be for what it shows: hidden columns need no room.
    static QSize minimumWindow(const AppFeature::State& state)
    {
        constexpr QSize whole(920, 618);
        const bool editing = state.section == WorkspaceSection::documents && state.editingDocument;
        const bool compact = state.section == WorkspaceSection::auto_ && state.compactCaptureMode();
        if (state.section == WorkspaceSection::settings || editing || compact)
            return whole;
        // The other sections fill what would be the capture and the results columns.
        const bool narrow = isCapture(state.section) && !state.resultsVisible;
        const int main = narrow ? int(minimumCapture) : whole.width() - int(minimumSidebar);
        return {main + (state.sidebarVisible ? int(minimumSidebar) : 0), whole.height()};
    }

    /// A fresh window: most of a screen, but no wider than the columns want, and never below the least that the
    /// screen has room for.
    static QSize opening(QSize available)
    {
        const QSize least = QSize(920, 618), most(1440, 900);
        const QSize share(int(available.width() * 0.8), int(available.height() * 0.85));
        return share.boundedTo(most).expandedTo(least).boundedTo(available);
    }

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
