#include "SessionStore.h"

#include <Lensbase/PresetApplication.h>

namespace lumagrid {

void SessionStore::savePreset(const QString& name)
{
    const QString trimmed = name.trimmed();
    const auto hasName = [&](const CapturePreset& other) { return !other.name.compare(trimmed, Qt::CaseInsensitive); };
    if (trimmed.isEmpty() || std::ranges::any_of(*presets, hasName)) {
        error = "Choose a unique, non-empty preset name.";
        return;
    }
    presets.edit().append({
        .name = trimmed,
        .interval = *interval,
        .count = *count,
        .duration = *duration,
        .stopMode = *stopMode,
        .key = *key,
        .countdown = *countdown,
        .keyCode = *keyCode,
        .keyModifiers = *keyModifiers,
        .intervalUnit = *intervalUnit,
        .durationUnit = *durationUnit,
        .endTime = *stopMode == StopMode::endTime ? std::optional(*endTime) : std::nullopt,
    });
    persistPresets();
}

void SessionStore::removePreset(const CapturePreset& preset)
{
    presets.edit().removeIf([id = preset.id](const CapturePreset& other) { return other.id == id; });
    persistPresets();
}

void SessionStore::applyPreset(const CapturePreset& preset)
{
    copyPreset(preset, *this);
    capture.windowID = 0;
    capture.displays.clear();
    capture.windows.clear();
}

} // namespace lumagrid
