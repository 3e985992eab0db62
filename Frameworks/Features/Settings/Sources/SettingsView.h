#pragma once

#include "SettingsFeature.h"

#include <QWidget>

namespace lumagrid {

/// The settings section: its panes listed at the left, the chosen one at the right.
class SettingsView : public QWidget {
public:
    explicit SettingsView(const StoreOf<SettingsFeature>& store);
};

} // namespace lumagrid
