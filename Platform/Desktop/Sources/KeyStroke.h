#pragma once

#include <QString>

#include <optional>

QT_FORWARD_DECLARE_CLASS(QKeyEvent)

namespace lumagrid {

/// A key with its modifiers, in the codes and bits that settings store.
struct KeyStroke {
    static constexpr quint64 shift = 0x20000;
    static constexpr quint64 super = 0x40000;
    static constexpr quint64 alt = 0x80000;
    static constexpr quint64 ctrl = 0x100000;

    quint16 code = 0;
    quint64 modifiers = 0;

    /// Nothing for a modifier key by itself, and for a key that has no stored code.
    static std::optional<KeyStroke> of(const QKeyEvent& event);

    bool operator==(const KeyStroke&) const = default;
};

/// What the event's key is called on the user's keyboard, whichever modifiers are held.
QString keyCaption(const QKeyEvent& event);

} // namespace lumagrid
