#pragma once

#include "ClicktrailFeature.h"

#include <QWidget>

namespace lumagrid {

/// The Action Capture screen: the settings of a click run, its start, and the guides recorded earlier.
class ClicktrailView : public QWidget {
public:
    explicit ClicktrailView(const StoreOf<ClicktrailFeature>& store);
};

} // namespace lumagrid
