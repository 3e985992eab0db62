#pragma once

#include "GlancerFeature.h"

#include <QWidget>

namespace lumagrid {

/// Keeps the preview window open while the state says so and `owner` is shown. It takes no space.
class GlancerHost : public QWidget {
public:
    GlancerHost(const StoreOf<GlancerFeature>& store, QWidget* owner);

private:
    void hideEvent(QHideEvent* event) override;
    void setPresented(bool presented);

    StoreOf<GlancerFeature> m_store;
    QWidget* m_window = nullptr;
};

} // namespace lumagrid
