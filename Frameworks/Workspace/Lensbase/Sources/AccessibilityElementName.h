#pragma once

#include <Desktop/Desktop.h>

/// A short name for what lies under a point of the screen.
namespace lumagrid::AccessibilityElementName {

inline constexpr qsizetype maximumLength = 120;

/// The name of the control there, or of the nearest of three ancestors that has one.
Task<std::optional<QString>> name(QPointF at);
std::optional<QString> name(const Control& of);
/// On one line, and cut to `maximumLength` characters.
QString normalize(const QString& text);

} // namespace lumagrid::AccessibilityElementName
