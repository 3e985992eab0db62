/*
 * Offers a button for each kind of export, with a link to the export folder above and a progress
 * line below. The buttons send RequestExport to the export store; its state then tells which
 * button is at work, whether the row can be used and whether progress is shown.
 */
#include "ResultsExportBar.h"

#include "ResultsSummary.h"

#include <Export/ExportProgressLine.h>
#include <Export/OriginalZIPAlert.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using ExportStore = StoreOf<ExportFeature>;

namespace {

/// Says so while one of `formats` is being made.
Button* formatButton(const ExportStore& store, const QString& title, const QString& symbol,
                     const QList<ExportFormat>& formats)
{
    // With a single format a click exports at once. With several there is no request to send, and
    // the caller gives the button a menu to choose from.
    const auto request = formats.size() == 1 ? store.sender(ExportFeature::RequestExport{formats.first()}) : nullptr;
    ButtonStyle style = CompactBorderedButtonStyle(26, 8);
    style.symbolSize = 10;
    style.wide = true;
    style.collapses = true;
    auto* button = ui::button(request, style)->setSymbol(symbol);
    // Stays the same while the visible title changes to the progress text.
    button->setAccessibleName(tr("Export %1").arg(title));
    store.observe(button, [=](const ExportFeature::State& state) {
        // The format is empty while nothing is being made. The images button covers two formats,
        // so either PNG or JPG makes it active. While ZIP is made, its button reads "Creating
        // ZIP..." and keeps its full width, and the others may shrink to nothing; with no export
        // under way each keeps its own width.
        const bool active = state.progress.format && formats.contains(*state.progress.format);
        button->setText(active ? "Creating " + title + "..." : title);
        // In a narrow pane the others give way to the longer title.
        button->setMinimumWidth(active || !state.progress.format ? button->sizeHint().width() : 0);
    });
    return button;
}

QWidget* formatRow(const ExportStore& store)
{
    using enum ExportFormat;
    auto* images = formatButton(store, "Images", "photo", {png, jpg});
    images->setMenu(
        [store](QMenu& menu) {
            ui::addItem(menu, "PNG Export (Lossless)", store.sender(ExportFeature::RequestExport{png}));
            ui::addItem(menu, "JPG Export (Adjustable Quality)", store.sender(ExportFeature::RequestExport{jpg}));
        },
        false);
    return ui::row({ui::fill(formatButton(store, "ZIP", "shippingbox", {zip})), ui::fill(images),
                    ui::fill(formatButton(store, "PDF", "doc.text", {pdf})),
                    ui::fill(formatButton(store, "MP4", "video", {mp4}))});
}

} // namespace

ResultsExportBar::ResultsExportBar(const ExportStore& store, const std::function<void()>& openFolder)
{
    auto* folder = ui::button(tr("Open Export Folder"), openFolder, PlainButtonStyle(10, muted))->setSymbol("folder");
    auto* formats = formatRow(store);
    auto* progress = new ExportProgressLine(store, 9, Qt::AlignLeft);
    ui::column(this, {{ui::sized(folder, 0, 24), 0, Qt::AlignHCenter}, formats, progress},
               {.padding = {12, 8, 12, 12}});
    new OriginalZIPAlert(this, store);

    store.observe(this, [=](const ExportFeature::State& state) {
        // The whole row is locked at once, both during an export and while no frame of the current
        // session is ticked.
        formats->setEnabled(!state.isBusy() && ResultsSummary(state.workspace()).selected > 0);
        progress->setVisible(state.progress.format.has_value());
    });
}

} // namespace lumagrid
