#pragma once

#include "TickshutterFeature.h"

#include <QWidget>

namespace lumagrid {

/// The few settings of a counted interval run, with its own frame counter and run controls.
class CompactCaptureSetup : public QWidget {
public:
    explicit CompactCaptureSetup(const StoreOf<TickshutterFeature>& store);
};

} // namespace lumagrid
