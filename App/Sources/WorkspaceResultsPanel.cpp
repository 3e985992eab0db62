#include "WorkspaceResultsPanel.h"

#include <Rewindlog/ResultsView.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using App = AppFeature;

WorkspaceResultsPanel::WorkspaceResultsPanel(const StoreOf<App>& store)
{
    auto* results = new ResultsView(store.scope<App::History>(&App::State::history),
                                    [store] { store.bind (&App::State::resultsVisible)(false); });
    ui::column(this, {results});
}

} // namespace lumagrid
