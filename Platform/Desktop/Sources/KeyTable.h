#pragma once

#include "KeyStroke.h"

#include <span>

namespace lumagrid {

/// One key in the terms of the settings, of Qt and of X. A key that types is known by its place on the keyboard, so
/// that what was recorded is pressed again under any layout; the others by their symbol, wherever the user has put it.
struct KeyTableRow {
    quint16 code;
    /// For a key that types: what it types on a US keyboard.
    int qtKey;
    /// X's key code; 0 for a key known by its symbol.
    quint8 place;
    quint32 keysym = 0;
};

/// One modifier in the same three terms.
struct ModifierTableRow {
    quint64 bit;
    Qt::KeyboardModifier qtModifier;
    /// Its number among X's eight modifiers.
    int index;
};

std::span<const KeyTableRow> keyTable();
std::span<const ModifierTableRow> modifierTable();

/// The first row that passes `test`; null when none does.
const KeyTableRow* findKey(const auto& test)
{
    for (const KeyTableRow& row : keyTable()) {
        if (test(row))
            return &row;
    }
    return nullptr;
}

} // namespace lumagrid
