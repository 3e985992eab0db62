#include "KeyRecipient.h"

#include <QCoreApplication>

namespace lumagrid {

bool KeyRecipient::hasKeyboard()
{
    if (m_capture.source == SourceKind::window)
        return m_capture.targetIsFrontmost();
    const auto active = dependency<Desktop>().activeWindow();
    // A desktop that has never named an active window may be one that does not tell.
    if (!active)
        return !m_lastWindow;
    if (active->processID == QCoreApplication::applicationPid())
        return false;
    m_lastWindow = active->id;
    return true;
}

bool KeyRecipient::handBackKeyboard()
{
    if (hasKeyboard())
        return false;
    if (m_capture.source == SourceKind::window)
        return m_capture.focusTarget();
    return m_lastWindow && dependency<Desktop>().activateWindow(*m_lastWindow);
}

} // namespace lumagrid
