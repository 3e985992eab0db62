/*
 * Builds the results pane: a header, then either a hint or the frames of the current session with
 * their selection and export bars. The observers switch between the two as frames arrive. The
 * export settings open in a sheet that follows exportOptions in the state: the context menu of the
 * export bar sets it, and closing clears it.
 */
#include "ResultsView.h"

#include "FrameGrid.h"
#include "ResultsExportBar.h"
#include "ResultsHeader.h"
#include "ResultsSummary.h"

#include <Export/ExportMenu.h>
#include <Glancer/GlancerHost.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using History = RewindlogFeature;

namespace {

// Gives a handler that only writes `shown` to the state. The sheet opens or closes when the view's
// observer sees the change, so the menu, the Close button and the sheet itself can all use it.
std::function<void()> showExportSettings(const StoreOf<History>& store, bool shown)
{
    return [=] { store.bind (&History::State::exportOptions)(shown); };
}

QWidget* emptyState(const StoreOf<History>& store)
{
    auto* title = ui::text({}, {.size = 11, .weight = QFont::Medium, .alignment = Qt::AlignHCenter});
    auto* hint = ui::text({}, {.size = 9, .color = muted, .alignment = Qt::AlignHCenter});
    auto* column =
        ui::column({{new Symbol("camera", 20, muted), 0, Qt::AlignHCenter}, ui::gap(6), title, hint, ui::spacer()},
                   {.spacing = 6, .padding = {12, 40}});
    // Seen only while there are no frames, so a running capture means that the first one is still
    // to come.
    store.observe(column, [=](const History::State& state) {
        title->setText(state.running() ? tr("Waiting for screenshots…") : tr("No active capture session"));
        hint->setText(state.running() ? tr("New frames will appear here as you capture")
                                      : tr("Screenshots will appear here during capture"));
    });
    return column;
}

QWidget* selectionBar(const StoreOf<History>& store)
{
    // The tick is set from the state below, so it goes out as soon as one frame is unticked or a
    // new, unticked one arrives.
    auto* all = new WorkspaceCheckbox(tr("Select all"), [store](bool on) { store.send(History::SelectAll{on}); });
    all->setFont(font(10, QFont::Medium));
    auto* count = ui::text({}, {.size = 10, .weight = QFont::Medium, .color = muted});
    auto* row = ui::row({all, ui::spacer(), count}, {.padding = {12, 0}});
    store.observe(row, [=](const History::State& state) {
        const ResultsSummary summary(state.workspace());
        all->setValue(summary.allSelected());
        count->setText(tr("%1 selected").arg(summary.selected));
    });
    return ui::sized(row, 0, 34);
}

QWidget* exportBar(const StoreOf<History>& store)
{
    auto* bar = new ResultsExportBar(store.scope<History::Export>(&History::State::export_),
                                     store.sender(History::OpenDownloadFolder{}));
    // Without this policy Qt does not emit the signal that the next line connects to.
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point comes in the bar's own coordinates, while a menu is placed on the screen, hence
    // the mapping.
    QObject::connect(bar, &QWidget::customContextMenuRequested, bar, [=](QPoint point) {
        ui::popUpMenu(bar, bar->mapToGlobal(point),
                      [&](QMenu& menu) { ui::addItem(menu, tr("Export settings…"), showExportSettings(store, true)); });
    });
    return bar;
}

// Uses the same export state as the bar, so what is chosen here also holds for its one-click
// buttons.
QWidget* exportSettings(const StoreOf<History>& store)
{
    return ui::sized(
        ui::column({ui::text(tr("Export settings"), {.size = 13, .weight = QFont::Bold, .alignment = Qt::AlignHCenter}),
                    new ExportMenu(store.scope<History::Export>(&History::State::export_), false),
                    {ui::button(tr("Close"), showExportSettings(store, false)), 0, Qt::AlignHCenter}},
                   {.spacing = 20, .padding = 24}),
        340);
}

} // namespace

ResultsView::ResultsView(const StoreOf<History>& store, const std::function<void()>& collapse)
    : Surface({FrameGrid::ground})
{
    // Both parts fill the same space under the header, and the observer below shows exactly one of
    // them.
    auto* empty = emptyState(store);
    auto* frames = ui::column({selectionBar(store), ui::fill(new FrameGrid(store, FrameGrid::Form::results)),
                               ui::row({ui::divider()}, {.padding = {12, 0}}), exportBar(store)},
                              {.spacing = 0});
    ui::column(this, {new ResultsHeader(store, collapse), ui::fill(empty), ui::fill(frames)}, {.spacing = 0});
    new GlancerHost(store.scope<History::Preview>(&History::State::preview), this);
    // The sheet is given a function that builds its content, not a finished widget. Its last
    // argument clears exportOptions, so that state and sheet agree after it is dismissed.
    auto* settings = new Sheet(
        this, tr("Export settings"), [store] { return exportSettings(store); }, showExportSettings(store, false));

    store.observe(this, [=](const History::State& state) {
        // The pointer is tested first, because there may be no current session. A session without
        // frames shows the hint as well.
        const bool hasFrames = state.current() && !state.current()->frames.isEmpty();
        empty->setVisible(!hasFrames);
        frames->setVisible(hasFrames);
    });
    // exportOptions can be set while this pane is hidden, so the sheet is presented only if the
    // pane is visible too.
    store.observeAlways(
        this, [=, this](const History::State& state) { settings->setPresented(state.exportOptions && isVisible()); });
}

} // namespace lumagrid
