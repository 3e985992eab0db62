#pragma once

#include <QStringList>

namespace lumagrid {

/// Types `text` over what the field of that name holds.
void fill(const QString& field, const QString& text);
/// Opens a button's menu and follows the titles into it.
void choose(const QString& button, const QStringList& titles);

} // namespace lumagrid
