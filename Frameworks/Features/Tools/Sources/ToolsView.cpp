/*
 * Shows three cards, for importing and for the two folders, and keeps them in step with the store.
 * The buttons send a use of their tool; the observer then derives what is enabled, the spinner and
 * the texts from the state alone, so the view keeps no state of its own.
 */
#include "ToolsView.h"

#include <Stylekit/Stylekit.h>

#include <QFileInfo>

namespace lumagrid {

/// The folder that "Open Export Folder" opens: the chosen one, else that of the last export, which is not the same.
static QString exportFolderText(const ToolsFeature::State& state)
{
    if (!state.preferences().exportPath.isEmpty())
        return state.preferences().exportPath;
    // An export may be a file or a folder: for "/a/Guide.pdf" the text names "/a", while an
    // existing folder "/a/Pages" is named itself. A path that is no longer on disk is treated as a
    // file.
    if (const auto& last = state.lastExportURL())
        return tr("No folder chosen · the last export went to %1")
            .arg(QFileInfo(*last).isDir() ? *last : QFileInfo(*last).path());
    return tr("No folder chosen");
}

// The order of the checks is the order of importance: a running capture hides everything else, and
// the last import's count shows only once no import is at work and a document is open.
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
    // Empty at first, as the observer below fills it in.
    auto* exportFolder = ui::text({}, {.size = 11, .color = WorkspaceTheme::muted, .elide = Qt::ElideMiddle});
    auto* openCaptureFolder = use(tr("Open Capture Folder"), WorkspaceTool::openCaptureFolder);
    auto* openExportFolder = use(tr("Open Export Folder"), WorkspaceTool::openExportFolder);

    ui::column(this,
               {ui::form({
                   ui::heading(tr("Tools"), tr("Bring pages in, and find your files")),
                   new Card(tr("Import"), "photo.on.rectangle.angled",
                            {ui::row({spinner, ui::fill(importNote)}, {.spacing = 6})}, import),
                   new Card(tr("Capture Folder"), "shippingbox", {captureFolder}, openCaptureFolder),
                   new Card(tr("Export Folder"), "folder", {exportFolder}, openExportFolder),
               })});

    // The widgets are captured as copied pointers, because this runs again long after the
    // constructor's local variables are gone.
    store.observe(this, [=](const ToolsFeature::State& state) {
        const bool importing = state.selected == WorkspaceTool::importPages;
        import->setEnabled(!state.running() && !importing);
        // The folders would open only once the import is done, as commands take their turn.
        openCaptureFolder->setEnabled(!importing);
        openExportFolder->setEnabled(!importing);
        spinner->setVisible(importing);
        importNote->setText(importText(state));
        exportFolder->setText(exportFolderText(state));
    });
}

} // namespace lumagrid
