/*
 * Matches a key with its modifiers exactly, trying Space first, then the fixed commands, then the
 * keys of the tools.
 */
#include "EditorShortcut.h"

namespace lumagrid {

std::optional<EditorShortcut> EditorShortcut::resolve(int key, Qt::KeyboardModifiers modifiers, bool keyUp)
{
    static constexpr std::pair<QKeyCombination, Command> commands[] = {
        {Qt::Key_Backspace, delete_},    {Qt::Key_Delete, delete_},    {Qt::Key_BracketLeft, backward},
        {Qt::Key_BracketRight, forward}, {Qt::CTRL | Qt::Key_Z, undo}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, redo},
        {Qt::CTRL | Qt::Key_Y, redo},    {Qt::CTRL | Qt::Key_C, copy}, {Qt::CTRL | Qt::Key_V, paste},
    };
    // Other modifier flags, such as the keypad's, are dropped. Shift stays, so Shift+V does not
    // choose the tool on plain V.
    const QKeyCombination pressed(
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier), Qt::Key(key));
    if (pressed == QKeyCombination(Qt::Key_Space))
        return EditorShortcut{TemporaryPan{!keyUp}};
    // Space alone has a meaning on release: it reports the pan as no longer held.
    if (keyUp)
        return std::nullopt;
    for (const auto& [combination, command] : commands)
        if (pressed == combination)
            return EditorShortcut{command};
    for (const auto tool : allCases<EditorTool>())
        if (pressed == QKeyCombination(shortcut(tool)))
            return EditorShortcut{tool};
    return std::nullopt;
}

} // namespace lumagrid
