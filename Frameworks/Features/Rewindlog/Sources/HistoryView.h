#pragma once

#include "RewindlogFeature.h"

#include <QWidget>

namespace lumagrid {

/// The capture history: the searchable list of sessions beside the selected one.
class HistoryView : public QWidget {
public:
    explicit HistoryView(const StoreOf<RewindlogFeature>& store);
};

} // namespace lumagrid
