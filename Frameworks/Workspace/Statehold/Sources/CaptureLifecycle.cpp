/*
 * Passes desktop events on to the session store, with a screen lock treated like sleep and an
 * unlock like waking.
 */
#include "CaptureLifecycle.h"

#include "SessionStore.h"

#include <Desktop/Desktop.h>

namespace lumagrid {

CaptureLifecycle::CaptureLifecycle(SessionStore& store)
    : m_events(dependency<Desktop>().watchEvents([&store](DesktopEvent event) {
          switch (event) {
          case DesktopEvent::displaysChanged: return store.displayConfigurationChanged();
          case DesktopEvent::willSleep:
          case DesktopEvent::screenLocked: return store.systemSleep();
          case DesktopEvent::didWake:
          case DesktopEvent::screenUnlocked: return store.systemWake();
          // Both reach the same method, which gets true for `sharingStopped` and false for
          // `sharingLost`.
          case DesktopEvent::sharingStopped:
          case DesktopEvent::sharingLost: return store.sharingEnded(event == DesktopEvent::sharingStopped);
          }
      }))
{}

} // namespace lumagrid
