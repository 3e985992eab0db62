#pragma once

#include "WorkspaceSnapshot.h"

namespace lumagrid {

/// What click capture is aimed at: the chosen display or window by its title, else the kind of target.
QString clicktrailTargetLabel(const WorkspaceSnapshot& snapshot);

} // namespace lumagrid
