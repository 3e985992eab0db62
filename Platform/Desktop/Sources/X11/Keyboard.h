#pragma once

#include "../KeyStroke.h"
#include "Connection.h"

namespace lumagrid::x11 {

/// The server's key for a stored code under the present layout; 0 when the keyboard has none.
xcb_keycode_t keycodeOf(const Connection& x, quint16 storedCode);
std::optional<quint16> storedCodeOf(const Connection& x, xcb_keycode_t keycode);
quint16 modifierMaskOf(quint64 storedModifiers);
quint64 storedModifiersOf(quint16 modifierMask);

/// Types the stroke as the keyboard would, setting aside for that moment whatever modifiers the user holds.
void pressKey(const Connection& x, KeyStroke stroke);

/// Tells a key that is struck from one that is held down and repeats.
class RepeatFilter {
public:
    /// Takes every press and release.
    bool isFreshPress(const xcb_key_press_event_t& event);

private:
    struct Key {
        bool isDown = false;
        xcb_timestamp_t since = 0;
    };

    std::array<Key, 256> m_keys;
};

} // namespace lumagrid::x11
