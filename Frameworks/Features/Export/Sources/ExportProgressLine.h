#pragma once

#include "ExportFeature.h"

#include <QWidget>

namespace lumagrid {

/// How far the export has come, with the button that cancels it.
class ExportProgressLine : public QWidget {
public:
    ExportProgressLine(const StoreOf<ExportFeature>& store, int fontSize, Qt::Alignment alignment);
};

} // namespace lumagrid
