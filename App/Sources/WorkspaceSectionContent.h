#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// The screen of the shown section.
class WorkspaceSectionContent : public QWidget {
public:
    explicit WorkspaceSectionContent(const StoreOf<AppFeature>& store);
};

} // namespace lumagrid
