#pragma once

#include <Desktop/Desktop.h>

namespace lumagrid {

/// A key combination that runs an action whichever program has the keyboard, until it is invalidated or dropped.
class GlobalHotKey {
public:
    /// Nothing when the combination cannot be had.
    static std::optional<GlobalHotKey> create(quint16 keyCode, quint64 modifiers, std::function<void()> action)
    {
        GlobalHotKey key;
        key.m_hotKey = dependency<Desktop>().grabHotKey({keyCode, modifiers}, std::move(action));
        return key.m_hotKey ? std::optional(std::move(key)) : std::nullopt;
    }

    void invalidate() { m_hotKey.reset(); }

private:
    GlobalHotKey() = default;

    Watch m_hotKey;
};

} // namespace lumagrid
