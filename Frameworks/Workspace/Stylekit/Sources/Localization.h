#pragma once

#include <QString>

namespace lumagrid {

/// The wording to show for an English text: on this desktop, "Undo (⌘Z)" reads "Undo (Ctrl+Z)".
QString localized(const QString& text);

/// `localized` for a fixed text. Within a widget the name means Qt's own `tr`, which gives the same.
inline QString tr(const char* text)
{
    return localized(QString::fromUtf8(text));
}

/// The wording of a key's name, or of a combination's label, as settings store it: "⌘Delete" reads "Ctrl+Backspace".
QString localizedKey(const QString& label);

void installWording();

} // namespace lumagrid
