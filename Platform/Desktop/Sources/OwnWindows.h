#pragma once

#include <QWindow>

namespace lumagrid {

/// The floating panels of this program that the window system knows of.
QList<QWindow*> ownPanels();
/// The window to bring forward for the program as a whole; null when none is shown.
QWindow* mainWindow();

} // namespace lumagrid
