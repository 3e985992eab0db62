#pragma once

#include "TickshutterFeature.h"

#include <Stylekit/Button.h>

namespace lumagrid {

/// Applies, saves and removes presets, and shows the name of the one that the settings match.
class PresetMenu : public Button {
public:
    explicit PresetMenu(const StoreOf<TickshutterFeature>& store);
};

} // namespace lumagrid
