#pragma once

namespace lumagrid {

/// Puts an open menu into the accessibility tree, from which Qt leaves popups out.
void installAccessibleMenus();

} // namespace lumagrid
