#pragma once

#include <QWidget>

namespace lumagrid {

/// The visible widget of this process with that accessible name or text, a control rather than a label; or null.
QWidget* findControl(const QString& name);
/// Clicks it, and runs what follows.
void press(const QString& name);

} // namespace lumagrid
