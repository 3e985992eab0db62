#pragma once

#include "EditorTools.h"

#include <variant>

namespace lumagrid {

/// What a key means to the editor.
struct EditorShortcut {
    struct TemporaryPan {
        bool held;
        bool operator==(const TemporaryPan&) const = default;
    };
    enum Command { undo, redo, copy, paste, delete_, backward, forward };

    std::variant<EditorTool, TemporaryPan, Command> value;

    /// `key` is a `Qt::Key`.
    static std::optional<EditorShortcut> resolve(int key, Qt::KeyboardModifiers modifiers, bool keyUp);

    bool operator==(const EditorShortcut&) const = default;
};

} // namespace lumagrid
