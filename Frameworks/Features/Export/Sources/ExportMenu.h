#pragma once

#include "ExportFeature.h"

#include <QWidget>

namespace lumagrid {

/// Whether this machine can write the format, for a menu to offer it. WebP needs its encoder, looked for anew.
bool isOffered(ExportFormat format);

/// Exports the frames that the user has picked: with `actions` a row of four formats and the progress below it,
/// otherwise one menu with the settings and every format.
class ExportMenu : public QWidget {
public:
    ExportMenu(const StoreOf<ExportFeature>& store, bool actions);
};

} // namespace lumagrid
