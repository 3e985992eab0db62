/*
 * Lays out the documents section and connects its controls to the documents store. Controls only
 * send actions or write bound fields, and observers bring the changed state back to the widgets.
 * The history sheet and the rename and deletion alerts work the same way: each is shown for as
 * long as its part of the state is set, so the reducer closes them by clearing it. The bulk
 * actions, history picker and rename field are built by helpers that share the same store.
 */
#include "DocumentsLibrary.h"

#include "DocumentsTable.h"
#include "NewDocumentButton.h"

#include <Contracts/DeletionNote.h>
#include <Export/PaperoutPreview.h>
#include <Pagewalk/HistoryPagePicker.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using Documents = DocumentsFeature;

namespace {

// Builds the row of actions for ticked documents. The export button and the progress column take
// turns in the same place, depending on whether a batch runs.
QWidget* bulkActions(const StoreOf<Documents>& store)
{
    auto* count = ui::text({}, {.color = muted, .elide = Qt::ElideNone});
    auto* exportPDFs =
        ui::button(tr("Export PDF"), store.sender(Documents::ExportSelectedPDFs{}))->setSymbol("arrow.down.to.line");
    exportPDFs->setToolTip(tr("Empty Documents cannot be exported."));
    auto* bar = new ThinProgressBar;
    auto* done = ui::text({}, {.size = 11, .color = muted, .elide = Qt::ElideNone});
    auto* progress = ui::column(
        {bar,
         ui::row({done, ui::button(tr("Cancel"), store.sender(Documents::CancelBatch{}), PlainButtonStyle(11))},
                 {.spacing = 8})},
        {.spacing = 4});
    auto* remove = ui::button(tr("Delete"), store.sender(Documents::DeleteSelected{}))->setSymbol("trash");
    auto* row =
        ui::row({count, exportPDFs, progress, remove,
                 ui::button(tr("Clear"), store.sender(Documents::SelectAll{false}), PlainButtonStyle(12, muted))});

    store.observe(row, [=](const Documents::State& state) {
        const QList<CaptureSession> ticked = state.tickedDocuments();
        // One ticked document with pages is enough to allow the export.
        const bool hasPages =
            std::ranges::any_of(ticked, [](const auto& document) { return !document.frames.isEmpty(); });
        // Counts only the ticks that the search shows, which are also the ones that the export and
        // the deletion work on.
        count->setText(tr("%1 selected").arg(ticked.size()));
        exportPDFs->setVisible(!state.batchExporting);
        exportPDFs->setEnabled(hasPages);
        progress->setVisible(state.batchExporting);
        // The lower bound of 1 avoids dividing by zero before any batch has set a total. With 3 of
        // 12 pages written the bar stands at 0.25.
        bar->setFraction(double(state.batchCompleted) / double(std::max<qint64>(state.batchTotal, 1)));
        done->setText(tr("Processing PDF... %1/%2").arg(state.batchCompleted).arg(state.batchTotal));
        // Stays enabled as long as one ticked document is outside the running batch, in line with
        // DeleteSelected, which leaves out those inside it.
        remove->setEnabled(
            std::ranges::any_of(ticked, [&](auto& document) { return !state.isExporting(document.id); }));
    });
    return row;
}

QWidget* historyPicker(const StoreOf<Documents>& store)
{
    auto* picker =
        new HistoryPagePicker([store](QUuid id, bool on) { store.send(Documents::ToggleHistoryFrame{id, on}); },
                              store.sender(Documents::ConfirmHistory{}), store.sender(Documents::CancelHistory{}));
    // The picks live in the state, so the picker shows what the reducer kept and holds no separate
    // answer.
    store.observe(picker, [picker](const Documents::State& state) {
        picker->setValue(state.workspace(), state.historySelection);
    });
    return picker;
}

QWidget* renameField(const StoreOf<Documents>& store)
{
    auto* field = new TextField(tr("Title"), store.bind(&Documents::State::renameText), tr("Title"));
    // The text has to be there before selectAll, so that typing replaces the whole old name.
    field->setValue(store->renameText);
    field->selectAll();
    return field;
}

} // namespace

DocumentsLibrary::DocumentsLibrary(const StoreOf<Documents>& store) : Surface({sidebar})
{
    auto* search = new TextField(tr("Search documents"), store.bind(&Documents::State::query), tr("Search documents"));
    search->setMaximumWidth(240);
    auto* bulk = bulkActions(store);
    auto* create =
        new NewDocumentButton(store.sender(Documents::NewDocument{}), store.sender(Documents::CreateFromImages{}),
                              store.sender(Documents::CreateFromHistory{}),
                              [store](DocumentCaptureKind kind) { store.send(Documents::NewCapture{kind}); });
    auto* content = ui::column(
        {ui::row({{search, 1000}, ui::spacer(), bulk, create}, {.spacing = 10}), ui::fill(new DocumentsTable(store))},
        {.spacing = 14, .padding = 28});
    ui::column(this, {ui::centered(content, 1100)});
    store.observe(this, [=](const Documents::State& state) {
        // Covers the search, the bulk actions and the table, but not the sheet and the alerts,
        // which hang on the surface itself.
        content->setEnabled(!state.running());
        search->setValue(state.query);
        // Follows all ticks, also those that the search hides, so that Clear stays within reach
        // while any are left.
        bulk->setVisible(!state.selection.isEmpty());
    });

    // Gives the export preview a store of its own that sees only `export_` and whose actions
    // return wrapped in Export.
    PaperoutPreview::attach(this, store.scope<Documents::Export>(&Documents::State::export_));
    // Leaving the sheet sends CancelHistory, which clears the picks and the flag that keeps it
    // open.
    auto* history = new Sheet(
        this, tr("Add from Capture History"), [store] { return historyPicker(store); },
        store.sender(Documents::CancelHistory{}));
    auto* rename = new Alert(this, tr("Rename Document"),
                             {{tr("Cancel"), store.sender(Documents::CancelRename{}), Alert::cancel},
                              {tr("Rename"), store.sender(Documents::CommitRename{}), Alert::preferred}},
                             [store] { return renameField(store); });
    // Has no title yet, because the title depends on the documents; the observer below sets it
    // before the alert is presented.
    auto* deletion = new Alert(this, {},
                               {{tr("Cancel"), store.sender(Documents::ConfirmDeletion{false}), Alert::cancel},
                                {tr("Delete"), store.sender(Documents::ConfirmDeletion{true}), Alert::destructive}});
    store.observeAlways(this, [=](const Documents::State& state) {
        history->setPresented(state.choosingHistory);
        rename->setPresented(state.renaming.has_value());
        const QList<QUuid> doomed = state.unconfirmedDeletion ? state.unconfirmedDeletion->ids : QList<QUuid>();
        // The size is tested first, because first() needs a list that is not empty. A single
        // document is named in the title, and several are counted.
        if (const CaptureSession* one = doomed.size() == 1 ? findById(state.sessions(), doomed.first()) : nullptr)
            deletion->setTitle(tr("Delete “%1”?").arg(one->name));
        else
            deletion->setTitle(tr("Delete %1 documents?").arg(doomed.size()));
        deletion->setMessage(localized(deletionNote(state.sessions(), doomed)));
        // Either answer makes the reducer take the pending deletion out of the state, which
        // empties this list and closes the alert.
        deletion->setPresented(!doomed.isEmpty());
    });
}

} // namespace lumagrid
