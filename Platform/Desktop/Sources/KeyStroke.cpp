#include "KeyStroke.h"

#include "KeyTable.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace lumagrid {

static const KeyTableRow* rowOf(const QKeyEvent& event)
{
    if (const auto* named = findKey([&](const KeyTableRow& row) { return row.keysym && row.qtKey == event.key(); }))
        return named;
    // An event that an input method made up has no place.
    const quint32 place = event.nativeScanCode();
    return findKey([&](const KeyTableRow& row) { return place ? row.place == place : row.qtKey == event.key(); });
}

std::optional<KeyStroke> KeyStroke::of(const QKeyEvent& event)
{
    const KeyTableRow* row = rowOf(event);
    if (!row)
        return std::nullopt;
    KeyStroke stroke{row->code};
    for (const ModifierTableRow& modifier : modifierTable()) {
        if (event.modifiers() & modifier.qtModifier)
            stroke.modifiers |= modifier.bit;
    }
    return stroke;
}

QString keyCaption(const QKeyEvent& event)
{
    // Shift and 2 arrive as "@", but everyone calls that key 2.
    const KeyTableRow* row = rowOf(event);
    const bool shiftedDigit = row && row->qtKey >= '0' && row->qtKey <= '9' && event.modifiers() & Qt::ShiftModifier;
    return QKeySequence(shiftedDigit ? row->qtKey : event.key()).toString();
}

} // namespace lumagrid
