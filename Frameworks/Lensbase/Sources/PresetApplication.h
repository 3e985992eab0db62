#pragma once

#include "CaptureTimeUnit.h"

#include <Pixelkern/CapturePreset.h>

namespace lumagrid {

/// Copies a preset into the interval settings of the session store or of a snapshot, which name them alike.
void copyPreset(const CapturePreset& preset, auto& settings)
{
    settings.interval = preset.interval;
    settings.count = preset.count;
    settings.duration = preset.duration;
    settings.stopMode = preset.stopMode;
    settings.key = preset.key;
    settings.countdown = preset.countdown;
    settings.keyCode = preset.keyCode;
    settings.keyModifiers = preset.keyModifiers.value_or(0);
    settings.intervalUnit = rawValue(resolve(preset.intervalUnit, preset.interval, intervalUnits));
    settings.durationUnit = rawValue(resolve(preset.durationUnit, preset.duration, durationUnits));
    if (preset.endTime)
        settings.endTime = *preset.endTime;
}

} // namespace lumagrid
