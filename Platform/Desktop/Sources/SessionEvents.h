#pragma once

#include "DesktopTypes.h"
#include "Watch.h"

#include <QObject>

namespace lumagrid {

/// Hears of display changes from Qt, of sleep from logind, and of the lock from logind and the screen saver.
class SessionEvents : private QObject {
public:
    SessionEvents();

    Watchers<DesktopEvent> watchers;

private:
    void followDisplays();
    void followSleep();
    void followLock();
    void readLockedHint();
    void setLocked(bool& source, bool locked);
    bool isLocked() const { return m_lockedHint || m_screenSaverActive; }
    QObject* relay(std::function<void(bool)> handler);

    bool m_lockedHint = false;
    bool m_screenSaverActive = false;
};

} // namespace lumagrid
