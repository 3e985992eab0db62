/*
 * Copies the current interval settings into named presets and puts them back on request. Saving
 * and removing write the preset list out at once, while applying one changes the live settings and
 * resets the capture source.
 */
#include "SessionStore.h"

#include <Lensbase/PresetApplication.h>

namespace lumagrid {

void SessionStore::savePreset(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Names are compared trimmed and without regard to case, so " Fast " is refused when "fast"
    // exists.
    const auto hasName = [&](const CapturePreset& other) { return !other.name.compare(trimmed, Qt::CaseInsensitive); };
    if (trimmed.isEmpty() || std::ranges::any_of(*presets, hasName)) {
        error = "Choose a unique, non-empty preset name.";
        return;
    }
    const TickshutterSettings& settings = *tickshutter;
    presets.edit().append({
        .name = trimmed,
        .interval = settings.interval,
        .count = settings.count,
        .duration = settings.duration,
        .stopMode = settings.stopMode,
        .key = settings.key,
        .countdown = settings.countdown,
        .keyCode = settings.keyCode,
        .keyModifiers = settings.keyModifiers,
        .intervalUnit = settings.intervalUnit,
        .durationUnit = settings.durationUnit,
        .endTime = settings.stopMode == StopMode::endTime ? std::optional(settings.endTime) : std::nullopt,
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
    copyPreset(preset, tickshutter.edit());
    // A preset holds timing and key settings but no source, so the chosen window (0 is none) and
    // the lists of sources are dropped.
    capture.windowID = 0;
    capture.displays.clear();
    capture.windows.clear();
}

} // namespace lumagrid
