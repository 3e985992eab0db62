/*
 * Joins a button for a blank document and an arrow with a menu of other origins into one control
 * on a shared surface. The callbacks come from the caller, and the menu hands `capture` on to a
 * submenu of capture kinds.
 */
#include "NewDocumentButton.h"

#include <Pagewalk/AddPagesMenu.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;

NewDocumentButton::NewDocumentButton(const std::function<void()>& blank, const std::function<void()>& images,
                                     const std::function<void()>& history,
                                     const std::function<void(DocumentCaptureKind)>& capture)
    : Surface({.fill = ink, .radius = 7})
{
    ButtonStyle style{.box = {.fill = ink, .radius = 7},
                      .color = white,
                      .height = 34,
                      .padding = 14,
                      .fontSize = 13,
                      .weight = QFont::DemiBold};
    auto* primary = ui::button(tr("New Document"), blank, style)->setSymbol("plus");
    // Changed after the first button is made, which needs the padding of 14; the arrow shares the
    // rest of the style.
    style.padding = 0;
    style.symbolSize = 11;
    auto* more = ui::iconButton("chevron.down", tr("Create Document from"), nullptr, style);
    // Captures copies of the callbacks, as the constructor's reference parameters are gone when
    // the menu is filled.
    more->setMenu(
        [=](QMenu& menu) {
            menu.addSection(tr("Create Document from"));
            ui::addItem(menu, tr("Images…"), images)->setIcon(symbolIcon("photo"));
            ui::addItem(menu, tr("Capture History…"), history)->setIcon(symbolIcon("clock.arrow.circlepath"));
            menu.addSeparator();
            CaptureKindButtons{capture}(*menu.addMenu(symbolIcon("camera"), tr("New capture…")));
        },
        false);
    // The divider is 1 wide and 34 high, the same height as the buttons.
    ui::row(this, {primary, ui::sized(new Surface({withOpacity(white, 0.25)}), 1, 34), more}, {.spacing = 0});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace lumagrid
