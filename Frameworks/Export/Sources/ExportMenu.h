#pragma once

#include "ExportFeature.h"

#include <QWidget>

namespace lumagrid {

/// Exports the frames that the user has picked: with `actions` a row of four formats and the progress below it,
/// otherwise one menu with the settings and every format.
class ExportMenu : public QWidget {
public:
    ExportMenu(const StoreOf<ExportFeature>& store, bool actions);
};

} // namespace lumagrid
