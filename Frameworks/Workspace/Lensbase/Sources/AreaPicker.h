#pragma once

#include <Flow/Task.h>

#include <QRectF>
#include <QString>

/// The simple chooser in which an area is dragged out on one display, or on the main one if that is gone. It answers
/// points from the display's top left, or nothing when the user cancels.
namespace lumagrid::AreaPicker {

/// Takes the area as soon as the mouse button is released.
Task<std::optional<QRectF>> choose(quint32 displayID);
/// Lets the area be moved and resized until a button with that title, or Return, confirms it.
Task<std::optional<QRectF>> chooseAndConfirm(quint32 displayID, std::optional<QRectF> initial, QString confirmTitle);

} // namespace lumagrid::AreaPicker
