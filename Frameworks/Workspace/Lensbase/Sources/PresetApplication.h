/*
 * Copies a capture preset into the interval settings field by field, settling the optional key
 * modifiers, units and end time on the way.
 */
#pragma once

#include "CaptureTimeUnit.h"

#include <Pixelkern/TickshutterSettings.h>

namespace lumagrid {

/// Copies a preset into the interval settings.
inline void copyPreset(const CapturePreset& preset, TickshutterSettings& settings)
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
    // A preset without an end time leaves the one already in the settings untouched, while missing
    // key modifiers above become 0.
    if (preset.endTime)
        settings.endTime = *preset.endTime;
}

} // namespace lumagrid
