#pragma once

#include <Pixelkern/SavedWebsiteRun.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

/// The symbol or spinner for where an address stands in a run; its hover help says it in words.
class StateIcon : public QWidget {
public:
    StateIcon();
    void setState(const WebsiteURLState& state);

private:
    Symbol* m_symbol = new Symbol("clock");
    QWidget* m_capturing = new ActivitySpinner(WorkspaceTheme::accent, 12);
    QWidget* m_cancelling = new ActivitySpinner(WorkspaceTheme::muted, 12);
};

} // namespace lumagrid
