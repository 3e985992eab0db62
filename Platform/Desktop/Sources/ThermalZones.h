#pragma once

#include "DesktopTypes.h"

namespace lumagrid {

/// The worst state among the kernel's thermal zones in `folder`, each judged by its own trip points.
ThermalState hottestZone(const QString& folder);

} // namespace lumagrid
