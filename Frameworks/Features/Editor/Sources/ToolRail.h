#pragma once

#include "EditorFeature.h"

#include <QWidget>

namespace lumagrid {

/// The floating column of tools, undo and redo, and the zoom controls.
class ToolRail : public QWidget {
public:
    /// The room around the rail that its shadow falls on.
    static constexpr int shadowMargin = 6;

    explicit ToolRail(const StoreOf<EditorFeature>& store);

private:
    void paintEvent(QPaintEvent*) override;
};

} // namespace lumagrid
