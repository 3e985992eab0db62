#pragma once

#include "SettingControls.h"

namespace lumagrid {

/// Every setting of click capture, in cards one below the other.
QWidget* settingCards(const SettingControls& controls);

} // namespace lumagrid
