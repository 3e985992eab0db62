#pragma once

#include "TickshutterFeature.h"

#include <QWidget>

namespace lumagrid {

/// The Auto Capture screen, with every setting of an interval run.
class CaptureSetup : public QWidget {
public:
    explicit CaptureSetup(const StoreOf<TickshutterFeature>& store);
};

} // namespace lumagrid
