#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// The row above the shown section.
class WorkspaceToolbar : public QWidget {
public:
    explicit WorkspaceToolbar(const StoreOf<AppFeature>& store);
};

} // namespace lumagrid
