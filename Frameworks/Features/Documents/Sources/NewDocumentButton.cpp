/*
 * Fills a split button: its main part runs the blank callback, and its menu offers images, the
 * capture history and a submenu of capture kinds.
 */
#include "NewDocumentButton.h"

#include <Pagewalk/AddPagesMenu.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

static void addSources(const std::function<void()>& images, const std::function<void()>& history,
                       const CaptureKindButtons& captures, QMenu& menu)
{
    menu.addSection(tr("Create Document from"));
    ui::addItem(menu, tr("Images…"), images)->setIcon(symbolIcon("photo"));
    ui::addItem(menu, tr("Capture History…"), history)->setIcon(symbolIcon("clock.arrow.circlepath"));
    menu.addSeparator();
    captures(*menu.addMenu(symbolIcon("camera"), tr("New capture…")));
}

// bind_front keeps its own copies of the callbacks and leaves the QMenu as the one open argument,
// so the menu can be filled after this constructor has returned.
NewDocumentButton::NewDocumentButton(const std::function<void()>& blank, const std::function<void()>& images,
                                     const std::function<void()>& history,
                                     const std::function<void(DocumentCaptureKind)>& capture)
    : SplitButton(tr("New Document"), "plus", blank, tr("Create Document from"),
                  std::bind_front(addSources, images, history, CaptureKindButtons{capture}), WorkspaceTheme::ink, 34)
{}

} // namespace lumagrid
