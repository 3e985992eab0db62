#pragma once

#include "EditorFeature.h"

namespace lumagrid {

/// Shows a stored text in its field, unless the field is ahead of the store because the user is typing in it. `owner`
/// names the page, document or annotation that the text belongs to: another one's text always shows, or what is typed
/// next would carry the text of the one before into it.
void showTypedValue(auto* field, const QString& value, const EditorFeature::State& state, const QUuid& owner)
{
    const QVariant shown = field->property("owner");
    field->setProperty("owner", owner);
    if (shown != QVariant(owner) || state.unansweredCommands == 0 || field->window()->focusWidget() != field)
        field->setValue(value);
}

} // namespace lumagrid
