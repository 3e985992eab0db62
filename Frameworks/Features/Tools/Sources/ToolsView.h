#pragma once

#include "ToolsFeature.h"

#include <QWidget>

namespace lumagrid {

/// The tools section: a card for each tool.
class ToolsView : public QWidget {
public:
    explicit ToolsView(const StoreOf<ToolsFeature>& store);
};

} // namespace lumagrid
