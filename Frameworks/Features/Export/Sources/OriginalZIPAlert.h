#pragma once

#include "ExportFeature.h"

#include <Stylekit/Sheet.h>

namespace lumagrid {

/// Asks, while `confirmOriginalZIP` is set, whether a ZIP without the user's edits is wanted. Of several on one store
/// only one shows, over the window that the user is working in.
class OriginalZIPAlert : public Alert {
public:
    OriginalZIPAlert(QWidget* owner, const StoreOf<ExportFeature>& store);

private:
    bool m_asking = false;
};

} // namespace lumagrid
