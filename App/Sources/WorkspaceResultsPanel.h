#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// The right column: the options of the selected address, else the live results.
class WorkspaceResultsPanel : public QWidget {
public:
    explicit WorkspaceResultsPanel(const StoreOf<AppFeature>& store);
};

} // namespace lumagrid
