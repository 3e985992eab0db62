#pragma once

#include "NetgrabFeature.h"

#include <QWidget>

namespace lumagrid {

/// The website capture screen: the addresses, the run's settings and default options, and the buttons that run it.
class WebsiteSetup : public QWidget {
public:
    explicit WebsiteSetup(const StoreOf<NetgrabFeature>& store);
};

} // namespace lumagrid
