/*
 * Checks which key code and modifiers a Qt key event is stored as, and which caption it gets.
 */
#include <Desktop/KeyStroke.h>
#include <Testing/Testing.h>

#include <QKeyEvent>

using namespace lumagrid;

TEST(KeyStroke, StoresTypingKeysByTheirPlaceAndOthersByTheirMeaning)
{
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        int key;
        quint32 place;
        Qt::KeyboardModifiers modifiers;
        std::optional<KeyStroke> stroke;
        const char* caption;
    };
    // Shift+2 arrives as "@" but is stored by its place as 19 with the caption "2". Without a
    // place, S is found by its meaning. Place 85 gives 124 or 88, as the keypad means Right or 6.
    for (const auto& [key, place, modifiers, stroke, caption] : {
             Case{Qt::Key_At, 11, ctrlShift, KeyStroke{19, 0x120000}, "2"},
             {Qt::Key_Z, 29, Qt::AltModifier | Qt::MetaModifier, KeyStroke{16, 0xc0000}, "Z"}, // a German keyboard
             {Qt::Key_S, 0, {}, KeyStroke{1}, "S"},
             {Qt::Key_Right, 85, Qt::KeypadModifier, KeyStroke{124}, "Right"},
             {Qt::Key_6, 85, Qt::KeypadModifier, KeyStroke{88}, "6"},
             {Qt::Key_Escape, 66, {}, KeyStroke{53}, "Esc"}, // in the place of Caps Lock
             {Qt::Key_Backtab, 23, Qt::ShiftModifier, KeyStroke{48, 0x20000}, "Backtab"},
             {Qt::Key_Control, 37, Qt::ControlModifier, std::nullopt, nullptr},
         }) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, place, 0, 0);
        EXPECT_EQ(KeyStroke::of(event), stroke) << key;
        // A modifier on its own gives no stroke, so that case has no caption to compare.
        if (caption)
            EXPECT_EQ(keyCaption(event), caption);
    }
}
