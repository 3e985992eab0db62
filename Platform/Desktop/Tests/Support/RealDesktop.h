#pragma once

#include <Desktop/Desktop.h>

// For the tests that run on a private desktop: its real backend, and what the user and the system do there.
namespace lumagrid {

/// Puts the real backend in place for the rest of the test.
Desktop& useRealDesktop();

void xdotool(const QStringList& arguments);
void movePointer(QPointF point);
/// Buttons 4 and 5 are the wheel.
void clickAt(QPointF point, int button = 1);

/// Divides the screen into displays, given in pixels and named "A", "B" and so on, and waits until Qt knows. Giving
/// fewer than before unplugs the last ones.
void setDisplays(const QList<QRect>& displays);
/// Speaks as the screen saver does.
void setScreenLocked(bool locked);

} // namespace lumagrid
