#pragma once

#include "FeedpickerFeature.h"

#include <Stylekit/Sheet.h>

namespace lumagrid {

/// The sheet in which a screen, a window or an area is chosen, open over `screen` while the feature says so. It also
/// has the sources listed whenever `screen` comes into view, so that they are known without opening it.
class SourceChooser : public Sheet {
public:
    SourceChooser(QWidget* screen, const StoreOf<FeedpickerFeature>& store);

private:
    bool eventFilter(QObject*, QEvent* event) override;

    std::function<void()> m_refresh;
};

} // namespace lumagrid
