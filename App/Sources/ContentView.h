#pragma once

#include "AppFeature.h"

#include <QWidget>

namespace lumagrid {

/// What fills the main window, with the sheets, alerts and the recording panel that belong to all of it.
class ContentView : public QWidget {
public:
    explicit ContentView(const StoreOf<AppFeature>& store);
};

} // namespace lumagrid
