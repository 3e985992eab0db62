#pragma once

#include "RuntapeFeature.h"

#include <Stylekit/FloatingPanel.h>

namespace lumagrid {

/// The status of the run with pause and finish, and in a click run its target and "Capture Now".
class RecordingPanel : public FloatingPanel {
public:
    explicit RecordingPanel(const StoreOf<RuntapeFeature>& store);
};

} // namespace lumagrid
