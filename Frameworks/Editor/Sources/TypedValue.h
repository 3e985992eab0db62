#pragma once

#include "EditorFeature.h"

namespace lumagrid {

/// Shows a stored text in its field, unless the field is ahead of the store because the user is typing in it.
void showTypedValue(auto* field, const QString& value, const EditorFeature::State& state)
{
    if (state.unansweredCommands == 0 || field->window()->focusWidget() != field)
        field->setValue(value);
}

} // namespace lumagrid
