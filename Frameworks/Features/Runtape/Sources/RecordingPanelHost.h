#pragma once

#include "RuntapeFeature.h"

#include <QWidget>

namespace lumagrid {

/// Keeps the floating recording panel open for as long as a run is going.
class RecordingPanelHost : public QObject {
public:
    RecordingPanelHost(const StoreOf<RuntapeFeature>& store, QObject* parent);

private:
    std::unique_ptr<QWidget> m_panel;
};

} // namespace lumagrid
