#include "WorkspaceResultsPanel.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

WorkspaceResultsPanel::WorkspaceResultsPanel(const StoreOf<AppFeature>&) {}

} // namespace lumagrid
