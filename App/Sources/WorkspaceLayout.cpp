/*
 * Builds the window's columns once and places them by hand from left to right. A change of state
 * and a resize both end in `m_arrange`, which computes the widths anew from the store and the
 * present width. The dividers are bound to the sizes in the store, so a new size comes back
 * through the observer like any other change.
 */
#include "WorkspaceLayout.h"

#include "ColumnWidths.h"
#include "WorkspaceCaptureStatusBar.h"
#include "WorkspaceResultsPanel.h"
#include "WorkspaceSectionContent.h"
#include "WorkspaceSidebar.h"
#include "WorkspaceToolbar.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using App = AppFeature;

WorkspaceLayout::WorkspaceLayout(const StoreOf<App>& store)
{
    auto* sidebar = new WorkspaceSidebar([store](WorkspaceSection section) { store.send(App::Navigate{section}); });
    auto* sidebarDivider = new WorkspaceResizeDivider(tr("Sidebar width"), store.bind(&App::State::sidebarSize));
    auto* statusBar = ui::column({ui::divider(), new WorkspaceCaptureStatusBar(store)}, {.spacing = 0});
    auto* main = ui::column(
        {new WorkspaceToolbar(store), ui::divider(), ui::fill(new WorkspaceSectionContent(store)), statusBar},
        {.spacing = 0});
    auto* captureDivider = new WorkspaceResizeDivider(tr("Capture column width"), store.bind(&App::State::captureSize));
    auto* results = new WorkspaceResultsPanel(store);
    // No layout adopts the columns, so they are made children here.
    for (QWidget* column : QWidgetList{sidebar, sidebarDivider, main, captureDivider, results})
        column->setParent(this);

    // By hand, as no column's content may have a say in its width.
    m_arrange = [=, this] {
        const ColumnWidths widths(store.state(), width());
        int x = 0;
        // Must be called in visual order, since each shown column moves `x` on; a hidden one takes
        // no room.
        const auto place = [&](QWidget* column, bool shown, double columnWidth) {
            if (shown) {
                column->setGeometry(x, 0, std::min(qRound(columnWidth), width() - x), height());
                x += column->width();
            }
            column->setVisible(shown);
        };
        place(sidebar, store->sidebarVisible, widths.sidebar);
        place(sidebarDivider, store->sidebarVisible, 1);
        place(main, true, widths.main);
        place(captureDivider, widths.showsResults, 1);
        // Offered the full width, the results get what is left: at 1000 wide with 702 taken, 298.
        place(results, widths.showsResults, width());
        sidebarDivider->setValue(widths.sidebar, ColumnWidths::minimumSidebar, ColumnWidths::maximumSidebar);
        // The upper limit comes from `widths`, so it is renewed at each arrangement.
        captureDivider->setValue(widths.main, ColumnWidths::minimumCapture, widths.maximumCapture);
    };

    store.observe(this, [=, this](const App::State& state) {
        sidebar->setSection(state.section);
        statusBar->setVisible(state.running() && !state.websiteRunning());
        m_arrange();
    });
}

} // namespace lumagrid
