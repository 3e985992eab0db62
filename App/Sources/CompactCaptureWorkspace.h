#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// Interval capture in brief, beside its results.
class CompactCaptureWorkspace : public QWidget {
public:
    explicit CompactCaptureWorkspace(const StoreOf<AppFeature>& store);
};

} // namespace lumagrid
