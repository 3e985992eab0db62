#pragma once

#include "RewindlogFeature.h"

#include <QWidget>

namespace lumagrid {

/// The content of a sheet in which frames of other captures are ticked and added to the open document.
class HistoryFrameImporter : public QWidget {
public:
    explicit HistoryFrameImporter(const StoreOf<RewindlogFeature>& store);
};

} // namespace lumagrid
