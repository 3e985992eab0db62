/*
 * Shows a `SelectionView` on one display and hands back the area it finishes with. Both choosers
 * go through `present` and differ only in the starting area and the confirm title.
 */
#include "AreaPicker.h"

#include "SelectionView.h"

#include <Desktop/Desktop.h>

namespace lumagrid {

static Task<std::optional<QRectF>> present(quint32 displayID, std::optional<QRectF> initial,
                                           std::optional<QString> confirmTitle)
{
    const auto& desktop = dependency<Desktop>();
    // A display that is gone is replaced by the main one; without that either, the answer is
    // nothing.
    const auto display = desktop.display(desktop.display(displayID) ? displayID : desktop.mainDisplayID());
    if (!display)
        co_return std::nullopt;
    // The area counts from the display's own top left. One at x = 2000 on a display 1920 wide
    // could not be seen or grabbed, so the choice starts empty; one that is partly visible is kept
    // whole.
    const bool visible = initial && initial->intersects({{}, display->bounds.size()});
    co_return co_await PickerWindow::present(*display, [=](PickerWindow::Finish done) {
        return new SelectionView(visible ? *initial : QRectF(), confirmTitle, std::move(done));
    });
}

Task<std::optional<QRectF>> AreaPicker::choose(quint32 displayID)
{
    return present(displayID, std::nullopt, std::nullopt);
}

Task<std::optional<QRectF>> AreaPicker::chooseAndConfirm(quint32 displayID, std::optional<QRectF> initial,
                                                         QString confirmTitle)
{
    return present(displayID, initial, std::move(confirmTitle));
}

} // namespace lumagrid
