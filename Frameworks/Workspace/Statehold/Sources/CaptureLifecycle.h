#pragma once

#include <Desktop/Watch.h>

namespace lumagrid {

class SessionStore;

/// Tells the store that owns it of sleep, screen lock and display changes.
class CaptureLifecycle {
public:
    explicit CaptureLifecycle(SessionStore& store);

private:
    Watch m_events;
};

} // namespace lumagrid
