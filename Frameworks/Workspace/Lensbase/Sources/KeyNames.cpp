/*
 * Translates between key codes and names through one table whose order matters: a search by code
 * takes the first entry, while a search by name also accepts the older spellings. Keys outside the
 * table are named by their typed characters or, failing that, by their number.
 */
#include "KeyNames.h"

#include <Pixelkern/ClicktrailSettings.h>

namespace lumagrid {

namespace {

struct NamedKey {
    quint16 code;
    const char* name;
};

// The first entry of a code is its name; the last three are names that older settings hold.
// clang-format off
constexpr NamedKey namedKeys[] = {
    {123, "Left Arrow"}, {124, "Right Arrow"}, {125, "Down Arrow"}, {126, "Up Arrow"},
    {36, "Enter"}, {76, "Enter"}, {48, "Tab"}, {53, "Escape"}, {49, "Space"}, {51, "Delete"}, {117, "Forward Delete"},
    {114, "Insert"}, {116, "Page Up"}, {121, "Page Down"}, {115, "Home"}, {119, "End"},
    {122, "F1"}, {120, "F2"}, {99, "F3"}, {118, "F4"}, {96, "F5"}, {97, "F6"},
    {98, "F7"}, {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"},
    {36, "Return"}, {124, "Right"}, {123, "Left"},
};
// clang-format on

} // namespace

QString KeyNames::name(quint16 keyCode, const std::optional<QString>& characters)
{
    if (const auto* key = std::ranges::find(namedKeys, keyCode, &NamedKey::code); key != std::end(namedKeys))
        return key->name;
    const QString typed = characters.value_or(QString()).trimmed();
    // Absent or blank characters give "Key 50" for code 50, and " a " gives "A".
    return typed.isEmpty() ? QString("Key %1").arg(keyCode) : typed.toUpper();
}

QString KeyNames::label(quint16 keyCode, const std::optional<QString>& characters, quint64 modifiers)
{
    // A shortcut without a key displays as its modifiers.
    return ClicktrailShortcut(keyCode, modifiers, {}).display() + name(keyCode, characters);
}

QString KeyNames::label(const ClicktrailShortcut& shortcut)
{
    return label(shortcut.keyCode, shortcut.key, shortcut.modifiers);
}

// Matches exactly, including case. "Enter" gives 36 rather than 76, because 36 comes first in the
// table; "Return" gives 36 too.
std::optional<quint16> KeyNames::code(const QString& named)
{
    for (const NamedKey& key : namedKeys) {
        if (named == key.name)
            return key.code;
    }
    return std::nullopt;
}

QStringList KeyNames::all()
{
    QStringList names;
    // Going through the code turns "Return" into "Enter", so older names do not show up; the
    // repeats this makes are removed below.
    for (const NamedKey& key : namedKeys)
        names.append(name(key.code, std::nullopt));
    names.removeDuplicates();
    return names;
}

} // namespace lumagrid
