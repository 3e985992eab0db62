#pragma once

#include "NetprefsFeature.h"

#include <QWidget>

namespace lumagrid {

/// The body of the options panel: the preview with its buttons, above the options of the address.
class WebsiteRow : public QWidget {
public:
    explicit WebsiteRow(const StoreOf<NetprefsFeature>& store);

private:
    void hideEvent(QHideEvent* event) override;

    StoreOf<NetprefsFeature> m_store;
};

} // namespace lumagrid
