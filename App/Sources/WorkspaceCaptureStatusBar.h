#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// The status of an interval or click run, with pause and stop.
class WorkspaceCaptureStatusBar : public QWidget {
public:
    explicit WorkspaceCaptureStatusBar(const StoreOf<AppFeature>& store);
};

} // namespace lumagrid
