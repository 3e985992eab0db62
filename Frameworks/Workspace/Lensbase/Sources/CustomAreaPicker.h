#pragma once

#include "CustomAreaSelection.h"

#include <Desktop/DesktopTypes.h>
#include <Flow/Task.h>

/// The full-screen chooser of an interval run's area, with handles, preset sizes and a start button.
namespace lumagrid::CustomAreaPicker {

/// The display with that number, else the one under the pointer, else the main one.
std::optional<Display> screen(std::optional<quint32> displayID);

/// Starts from `saved` if its display is still there. Answers whole points, or nothing when the user cancels.
Task<std::optional<CustomAreaSelection>> pick(std::optional<quint32> displayID, std::optional<QRectF> saved);

} // namespace lumagrid::CustomAreaPicker
