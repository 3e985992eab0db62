/*
 * Presses keys on the desktop by name or by recorded code, and throws a `CaptureError` while the
 * accessibility permission is missing.
 */
#include "CaptureEngine.h"

#include "KeyNames.h"

#include <Pixelkern/CaptureError.h>

namespace lumagrid {

static Desktop& trustedDesktop()
{
    Desktop& desktop = dependency<Desktop>();
    if (const auto why = desktop.whyMissing(Permission::accessibility))
        throw CaptureError::invalid(*why);
    return desktop;
}

void CaptureEngine::sendKey(const QString& name) const
{
    // Comes before the permission check, so "None" succeeds without the permission, while an
    // unknown name still needs it.
    if (name == "None")
        return;
    Desktop& desktop = trustedDesktop();
    if (const auto code = KeyNames::code(name))
        desktop.pressKey({*code});
}

void CaptureEngine::sendRecordedKey(quint16 keyCode, quint64 modifiers) const
{
    trustedDesktop().pressKey({keyCode, modifiers});
}

} // namespace lumagrid
