#pragma once

#include "NetgrabFeature.h"

#include <QWidget>

namespace lumagrid {

/// The card that sets how many pages are captured at once.
class RunSettingsCard : public QWidget {
public:
    explicit RunSettingsCard(const StoreOf<NetgrabFeature>& store);
};

} // namespace lumagrid
