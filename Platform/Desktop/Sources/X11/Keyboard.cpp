#include "Keyboard.h"

#include "../KeyTable.h"

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace lumagrid::x11 {

namespace {

/// Read anew for each use, as the user may switch layouts at any time.
auto keySymbols(const Connection& x)
{
    return std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)>(xcb_key_symbols_alloc(x),
                                                                               xcb_key_symbols_free);
}

/// The keys of each of the eight modifiers.
std::array<QList<xcb_keycode_t>, 8> modifierKeys(const Connection& x)
{
    std::array<QList<xcb_keycode_t>, 8> keys;
    if (const auto map = x.reply(xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(x))) {
        const xcb_keycode_t* next = xcb_get_modifier_mapping_keycodes(map.get());
        for (auto& ofOne : keys) {
            ofOne = {next, next + map->keycodes_per_modifier};
            ofOne.removeAll(0);
            next += map->keycodes_per_modifier;
        }
    }
    return keys;
}

} // namespace

xcb_keycode_t keycodeOf(const Connection& x, quint16 storedCode)
{
    const KeyTableRow* key = findKey([&](const KeyTableRow& row) { return row.code == storedCode; });
    if (!key || key->place)
        return key ? key->place : 0;
    const Reply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(keySymbols(x).get(), key->keysym));
    return keycodes ? *keycodes : 0;
}

std::optional<quint16> storedCodeOf(const Connection& x, xcb_keycode_t keycode)
{
    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(keySymbols(x).get(), keycode, 0);
    const KeyTableRow* key =
        findKey([&](const KeyTableRow& row) { return row.place ? row.place == keycode : row.keysym == keysym; });
    return key ? std::optional(key->code) : std::nullopt;
}

quint16 modifierMaskOf(quint64 storedModifiers)
{
    quint16 mask = 0;
    for (const ModifierTableRow& modifier : modifierTable())
        mask |= storedModifiers & modifier.bit ? 1 << modifier.index : 0;
    return mask;
}

quint64 storedModifiersOf(quint16 modifierMask)
{
    quint64 bits = 0;
    for (const ModifierTableRow& modifier : modifierTable())
        bits |= modifierMask & 1 << modifier.index ? modifier.bit : 0;
    return bits;
}

void pressKey(const Connection& x, KeyStroke stroke)
{
    const xcb_keycode_t key = keycodeOf(x, stroke.code);
    const auto keysOf = modifierKeys(x);
    const auto keyboard = x.reply(xcb_query_keymap_reply, xcb_query_keymap(x));
    if (!key || !keyboard)
        return;

    QList<xcb_keycode_t> held, wanted;
    for (const ModifierTableRow& modifier : modifierTable()) {
        const QList<xcb_keycode_t>& keys = keysOf[modifier.index];
        std::ranges::copy_if(keys, std::back_inserter(held),
                             [&](xcb_keycode_t one) { return keyboard->keys[one / 8] & 1 << one % 8; });
        if (stroke.modifiers & modifier.bit)
            wanted += keys.mid(0, 1);
    }
    const auto send = [&](quint8 type, const QList<xcb_keycode_t>& keys) {
        for (const xcb_keycode_t one : keys)
            xcb_test_fake_input(x, type, one, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    send(XCB_KEY_RELEASE, held);
    send(XCB_KEY_PRESS, wanted + QList{key});
    send(XCB_KEY_RELEASE, QList{key} + wanted);
    send(XCB_KEY_PRESS, held);
    x.sync();
}

bool RepeatFilter::isFreshPress(const xcb_key_press_event_t& event)
{
    const bool isPress = event.response_type == XCB_KEY_PRESS;
    const Key before = std::exchange(m_keys[event.detail], {isPress, event.time});
    // A repeat comes without a release, or with one of the same instant.
    return isPress && !before.isDown && before.since != event.time;
}

} // namespace lumagrid::x11
