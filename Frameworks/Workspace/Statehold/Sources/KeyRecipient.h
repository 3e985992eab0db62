#pragma once

#include <Lensbase/CaptureEngine.h>

namespace lumagrid {

/// The program that an interval run presses its key in: the captured window, or else whichever other program has the
/// keyboard. A key that went anywhere else would work one of our own buttons, or leave the page unturned.
class KeyRecipient {
public:
    explicit KeyRecipient(const CaptureEngine& capture) : m_capture(capture) {}

    /// Whether a key pressed now would reach it.
    bool hasKeyboard();
    /// Asks for the keyboard to go back to it if it has lost it, and answers whether that is under way.
    bool handBackKeyboard();

private:
    const CaptureEngine& m_capture;
    /// The window of another program that last had the keyboard.
    std::optional<quint32> m_lastWindow;
};

} // namespace lumagrid
