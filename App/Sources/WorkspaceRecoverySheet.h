#pragma once

#include "AppFeature.h"

#include <Feedpicker/DisplayChangeRecoveryView.h>
#include <Stylekit/Sheet.h>

namespace lumagrid {

/// Asks for another display when a run has lost its own. It cannot be dismissed.
class WorkspaceRecoverySheet : public Sheet {
public:
    WorkspaceRecoverySheet(QWidget* owner, const StoreOf<AppFeature>& store)
        : Sheet(owner, tr("Capture Paused"),
                [recovery = store.scope<AppFeature::Recovery>(&AppFeature::State::recovery)] {
                    return new DisplayChangeRecoveryView(recovery);
                })
    {}
};

} // namespace lumagrid
