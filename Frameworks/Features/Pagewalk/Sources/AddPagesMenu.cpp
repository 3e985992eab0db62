/*
 * Fills a given menu with the ways to add pages, where the capture kinds form a submenu built by
 * the same functor that can fill a menu of its own.
 */
#include "AddPagesMenu.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

void CaptureKindButtons::operator()(QMenu& menu) const
{
    // Each item gets its own copy of `action`, so the menu may outlive this struct.
    for (const auto kind : allCases<DocumentCaptureKind>())
        ui::addItem(menu, localized(rawValue(kind)), std::bind_front(action, kind))->setIcon(symbolIcon(icon(kind)));
}

void AddPagesMenu::operator()(QMenu& menu) const
{
    ui::addItem(menu, tr("Upload images…"), upload)->setIcon(symbolIcon("photo.badge.plus"));
    ui::addItem(menu, tr("Add from Capture History…"), history)->setIcon(symbolIcon("clock.arrow.circlepath"));
    menu.addSeparator();
    CaptureKindButtons{capture}(*menu.addMenu(symbolIcon("camera"), tr("Capture new images…")));
}

} // namespace lumagrid
