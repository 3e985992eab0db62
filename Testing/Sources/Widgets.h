#pragma once

#include <QAccessible>
#include <QWidget>

namespace lumagrid {

/// The visible widget of this process with that accessible name or text, a control rather than a label; or null.
QWidget* findControl(const QString& name);
/// The row or tile on screen with that name, or a control painted within one; or null.
QAccessibleInterface* findItem(const QString& name);
/// Clicks either, and runs what follows.
void press(const QString& name);

} // namespace lumagrid
