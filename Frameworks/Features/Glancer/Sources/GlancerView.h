#pragma once

#include "GlancerFeature.h"

#include <QWidget>

namespace lumagrid {

/// The preview window: one image below its position and the arrows that lead to the others.
class GlancerView : public QWidget {
public:
    explicit GlancerView(const StoreOf<GlancerFeature>& store);

private:
    void closeEvent(QCloseEvent*) override { m_store.send(GlancerFeature::Close{}); }

    StoreOf<GlancerFeature> m_store;
};

} // namespace lumagrid
