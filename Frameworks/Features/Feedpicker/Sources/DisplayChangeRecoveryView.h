#pragma once

#include "FeedpickerFeature.h"

#include <QWidget>

namespace lumagrid {

/// Asks on which display a run that has lost its source is to go on, or whether to stop it.
class DisplayChangeRecoveryView : public QWidget {
public:
    explicit DisplayChangeRecoveryView(const StoreOf<FeedpickerFeature>& store);

private:
    void showEvent(QShowEvent*) override { m_refresh(); }

    std::function<void()> m_refresh;
};

} // namespace lumagrid
