/*
 * Finds a short name for whatever control lies at a point on the screen, taking the first usable
 * text of the first control that has one.
 */
#include "AccessibilityElementName.h"

#include <Storage/Text.h>

namespace lumagrid {

Task<std::optional<QString>> AccessibilityElementName::name(QPointF at)
{
    Desktop& desktop = dependency<Desktop>();
    if (!desktop.isGranted(Permission::accessibility))
        co_return std::nullopt;
    // The order in which the desktop returns the controls decides which name wins.
    for (const Control& control : co_await desktop.controlsAt(at, 4)) {
        if (const auto found = name(control))
            co_return found;
    }
    co_return std::nullopt;
}

std::optional<QString> AccessibilityElementName::name(const Control& of)
{
    // The title counts most and the help text least; a text of mere spaces is passed over.
    for (const QString& text : {of.title, of.description, of.text, of.placeholder, of.help}) {
        if (const QString found = normalize(text); !found.isEmpty())
            return found;
    }
    return std::nullopt;
}

QString AccessibilityElementName::normalize(const QString& text)
{
    return graphemePrefix(text.simplified(), maximumLength);
}

} // namespace lumagrid
