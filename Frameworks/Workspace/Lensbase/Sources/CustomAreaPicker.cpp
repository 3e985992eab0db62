/*
 * Settles which display to pick on, opens a PickerWindow there with an AreaSelectionView over a
 * new model, and ties the answer to that display. Without a display, or when the pick is
 * cancelled, the task ends with nothing.
 */
#include "CustomAreaPicker.h"

#include "AreaSelectionView.h"
#include "PickerWindow.h"

#include <Desktop/Desktop.h>

namespace lumagrid {

std::optional<Display> CustomAreaPicker::screen(std::optional<quint32> displayID)
{
    const auto& desktop = dependency<Desktop>();
    if (auto asked = desktop.display(displayID.value_or(0)))
        return asked;
    if (auto pointed = desktop.displayAt(desktop.pointerPosition()))
        return pointed;
    return desktop.display(desktop.mainDisplayID());
}

Task<std::optional<CustomAreaSelection>> CustomAreaPicker::pick(std::optional<quint32> displayID,
                                                                std::optional<QRectF> saved)
{
    const auto display = screen(displayID);
    if (!display)
        co_return std::nullopt;
    const QRectF bounds({}, display->bounds.size());
    // After a fallback to another display the saved area no longer applies, because it was
    // measured on the one asked for. Clamping covers a display that has become smaller since.
    const QRectF first = saved && displayID == display->id ? CustomAreaGeometry::clamp(*saved, bounds)
                                                           : CustomAreaGeometry::initialSelection(bounds);
    const auto area = co_await PickerWindow::present(*display, [=](PickerWindow::Finish finish) {
        return new AreaSelectionView(CustomAreaPickerModel(bounds, first, std::move(finish)));
    });
    if (!area)
        co_return std::nullopt;
    // An edge that a locked ratio has scaled to the display's may lie a rounding error beyond it.
    co_return CustomAreaSelection{display->id, QRectF(area->toAlignedRect()) & bounds};
}

} // namespace lumagrid
