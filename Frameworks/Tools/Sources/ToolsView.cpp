#include "ToolsView.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

static QString importText(const ToolsFeature::State& state)
{
    if (state.running())
        return tr("Files can be imported once the capture has ended.");
    if (state.selected == WorkspaceTool::importPages)
        return tr("Importing…");
    if (!state.current())
        return tr("Turns image files and the pages of a PDF into a new document.");
    if (state.importedCount > 0)
        return (state.importedCount == 1 ? tr("Added %1 page to “%2”.") : tr("Added %1 pages to “%2”."))
            .arg(state.importedCount)
            .arg(state.current()->name);
    return tr("Adds image files and the pages of a PDF to “%1”.").arg(state.current()->name);
}

ToolsView::ToolsView(const StoreOf<ToolsFeature>& store)
{
    const auto use = [&](const QString& title, WorkspaceTool tool) {
        return ui::button(title, store.sender(ToolsFeature::Use{tool}));
    };
    auto* import = use(tr("Import Images or PDF…"), WorkspaceTool::importPages);
    auto* spinner = new ActivitySpinner(WorkspaceTheme::accent, 12);
    auto* importNote = ui::note();
    auto* captureFolder =
        ui::text(store->root(), {.size = 11, .color = WorkspaceTheme::muted, .elide = Qt::ElideMiddle});
    auto* exportFolder = ui::text({}, {.size = 11, .color = WorkspaceTheme::muted, .elide = Qt::ElideMiddle});

    ui::column(this,
               {ui::form({
                   ui::heading(tr("Tools"), tr("Bring pages in, and find your files")),
                   new Card(tr("Import"), "photo.on.rectangle.angled",
                            {ui::row({spinner, ui::fill(importNote)}, {.spacing = 6})}, import),
                   new Card(tr("Capture Folder"), "shippingbox", {captureFolder},
                            use(tr("Open Capture Folder"), WorkspaceTool::openCaptureFolder)),
                   new Card(tr("Export Folder"), "folder", {exportFolder},
                            use(tr("Open Export Folder"), WorkspaceTool::openExportFolder)),
               })});

    store.observe(this, [=](const ToolsFeature::State& state) {
        const bool importing = state.selected == WorkspaceTool::importPages;
        import->setEnabled(!state.running() && !importing);
        spinner->setVisible(importing);
        importNote->setText(importText(state));
        const QString& path = state.preferences().exportPath;
        exportFolder->setText(!path.isEmpty() ? path : state.lastExportURL().value_or(tr("No folder chosen yet")));
    });
}

} // namespace lumagrid
