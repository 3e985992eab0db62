#include "WaylandParts.h"

#include "../KeyTable.h"

namespace lumagrid {

using namespace wayland;

void WaylandDesktop::pressKey(KeyStroke stroke)
{
    const std::shared_ptr<Sharing> sharing = m_sharing.lock();
    if (!sharing || !sharing->session || !sharing->session->hasKeyboard())
        throw Error("Keys reach other programs only while a capture shares the keyboard.");
    const KeyTableRow* key = findKey([&](const KeyTableRow& row) { return row.code == stroke.code; });
    if (!key)
        return;
    // The screenshot after it waits for the page to answer.
    for (const auto& [shared, stream] : sharing->streams)
        sharing->framesBeforeKey.insert(stream.get(), stream->newest().serial);
    const PortalSession& session = *sharing->session;
    for (const auto& [bit, keysym] : modifierKeysyms) {
        if (stroke.modifiers & bit)
            session.sendKeysym(keysym, true);
    }
    // A key that types is pressed by its place, as X numbers it, so that any layout gives what was recorded.
    constexpr quint32 evdevOffset = 8;
    for (const bool pressed : {true, false}) {
        if (key->place)
            session.sendKeycode(key->place - evdevOffset, pressed);
        else
            session.sendKeysym(key->keysym, pressed);
    }
    for (const auto& [bit, keysym] : modifierKeysyms) {
        if (stroke.modifiers & bit)
            session.sendKeysym(keysym, false);
    }
}

} // namespace lumagrid
