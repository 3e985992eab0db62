#pragma once

#include "ClicktrailFeature.h"

#include <QWidget>

namespace lumagrid {

/// The guides that earlier click runs made, to open or delete.
QWidget* workCard(const StoreOf<ClicktrailFeature>& store);

} // namespace lumagrid
