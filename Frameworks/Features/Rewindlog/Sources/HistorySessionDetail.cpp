/*
 * Builds the pane for one session of the history: a header, a grid of facts, the document buttons,
 * the frames and their export. Each builder makes its widgets once and registers an observer that
 * refills them from the state, so the pane keeps no session of its own. Clicks send messages to
 * the store, and what they change comes back through the observers. Deletion takes two steps: the
 * menu sends DeleteSession, and the alert, presented while unconfirmedDeletion names a listed
 * session, answers with ConfirmDeletion.
 */
#include "HistorySessionDetail.h"

#include "FrameGrid.h"
#include "HistoryStatusBadge.h"
#include "ResultsSummary.h"
#include "SessionSizeLabel.h"

#include <Contracts/DeletionNote.h>
#include <Export/ExportMenu.h>
#include <Stylekit/DateText.h>
#include <Stylekit/Stylekit.h>

#include <QGridLayout>

namespace lumagrid {

using namespace WorkspaceTheme;
using History = RewindlogFeature;

namespace {

// Shared by the header, the facts, the buttons and both bars, so that their edges line up.
constexpr int margin = 22;

/// Like `observe`, for as long as there is a current session.
void observeSession(const StoreOf<History>& store, QWidget* owner,
                    std::function<void(const History::State&, const CaptureSession&)> render)
{
    // Without a current session `render` is not called and the widgets keep what they last showed.
    // HistoryView hides the whole pane in that case.
    store.observe(owner, [render = std::move(render)](const History::State& state) {
        if (const CaptureSession* session = state.current())
            render(state, *session);
    });
}

// Called from inside the click and menu handlers, so that an action goes to the session selected
// at that moment and not to the one selected when the pane was built. Without a selection it gives
// the null id.
QUuid currentID(const StoreOf<History>& store)
{
    return store->selectedSession().value_or(QUuid());
}

// The documents that the selected session can be added to. The selected one is left out, so a
// document is not offered itself as a target.
QList<CaptureSession> otherDocuments(const History::State& state)
{
    QList<CaptureSession> documents;
    for (const CaptureSession& session : state.sessions())
        if (session.isDocument == true && session.id != state.selectedSession())
            documents.append(session);
    return documents;
}

QWidget* header(const StoreOf<History>& store)
{
    auto* title = ui::text({}, {.size = 17, .weight = QFont::DemiBold});
    auto* badge = new HistoryStatusBadge;
    auto* actions = ui::iconButton("ellipsis.circle", tr("Session menu"), nullptr, IconButtonStyle(28));
    // The id and the running state are read when the menu is filled, since the header itself is
    // built only once and outlives many selections.
    actions->setMenu(
        [store](QMenu& menu) {
            ui::addItem(menu, tr("Delete session"), store.sender(History::DeleteSession{currentID(store)}),
                        !store->running());
        },
        false);
    auto* row = ui::row({title, badge, ui::spacer(), actions}, {.spacing = 10, .padding = {margin, 18, margin, 14}});

    observeSession(store, row, [=](const History::State& state, const CaptureSession& session) {
        title->setText(HistorySession::sourceLabel(session));
        badge->setStatus(HistorySession::status(session, state.workspace()));
    });
    return row;
}

QWidget* details(const StoreOf<History>& store)
{
    auto* host = new QWidget;
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(margin, 0, margin, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    const auto name = [](const QString& text) { return ui::text(text, {.color = muted, .elide = Qt::ElideNone}); };
    auto* source = ui::text();
    auto* type = ui::text({}, {.elide = Qt::ElideNone});
    auto* started = ui::text();
    auto* frames = ui::text();
    auto* size = new SessionSizeLabel;
    auto* failuresName = name(tr("Failed URLs"));
    auto* failures = ui::text();
    auto* reasonName = name(tr("Stopped by"));
    auto* reason = ui::text({}, {.elide = Qt::ElideNone});
    reason->setWordWrap(true);
    const QWidgetList cells{name(tr("Source")), source, name(tr("Capture type")), type, name(tr("Started")), started,
                            name(tr("Frames")), frames, name(tr("Total size")),   size, failuresName,        failures};
    // Four columns hold two pairs of name and value in each row: cell 6, the name "Frames", lands
    // in row 1, column 2. The twelve cells fill rows 0 to 2, so another pair in the list would run
    // into the reason in row 3.
    for (int cell = 0; cell < cells.size(); ++cell)
        grid->addWidget(cells[cell], cell / 4, cell % 4);
    grid->addWidget(reasonName, 3, 0);
    // The reason can be long, so it wraps across the three columns beside its name.
    grid->addWidget(reason, 3, 1, 1, 3);
    // The last column takes the spare width, which keeps the other names and values close
    // together.
    grid->setColumnStretch(3, 1);

    observeSession(store, host, [=](const History::State& state, const CaptureSession& session) {
        // Kept as the raw value, because the comparison below needs it; only the label shows the
        // localized text.
        const QString captureType = HistorySession::captureType(session);
        source->setText(HistorySession::sourceLabel(session));
        type->setText(localized(captureType));
        started->setText(dateTimeText(session.createdAt));
        frames->setText(QString::number(session.frames.size()));
        size->setSession(session, state.root());
        failures->setText(QString::number(session.failedURLCount.value_or(0)));
        // Name and value are switched together, or one would be left without the other. A session
        // without a count of failures shows 0.
        for (QWidget* cell : {failuresName, failures})
            cell->setVisible(captureType == CaptureSession::netgrab);
        // A session without an entry gives an empty string, which hides the line. An active
        // session hides it too, even if a reason is already there.
        const QString stopReason = state.workspace().run.stopReasons.value(session.id);
        reason->setText(stopReason);
        for (QWidget* cell : {reasonName, reason})
            cell->setVisible(!stopReason.isEmpty()
                             && HistorySession::status(session, state.workspace()) != HistorySession::Status::active);
    });
    return host;
}

QWidget* documentActions(const StoreOf<History>& store)
{
    auto* create = ui::button(
        tr("Create Document"), [store] { store.send(History::CreateSessionDocument{currentID(store)}); },
        WorkspaceButtonStyle(true));
    auto* open = ui::button(
        tr("Open Document"), [store] { store.send(History::OpenSessionDocument{currentID(store)}); },
        WorkspaceButtonStyle(true));
    // The targets are looked up when the menu is filled, so a document made or deleted since the
    // pane was built is taken into account. Each item carries both ids: the session to add and the
    // document that receives it.
    auto* add = ui::menuButton(tr("Add to Document…"), [store](QMenu& menu) {
        for (const CaptureSession& document : otherDocuments(store.state()))
            ui::addItem(menu, document.name, store.sender(History::AddToDocument{currentID(store), document.id}));
    });
    ButtonStyle folderStyle = PlainButtonStyle(11, muted);
    folderStyle.collapses = true;
    auto* folder = ui::button(tr("Open export folder"), store.sender(History::OpenDownloadFolder{}), folderStyle);
    folder->setSymbol("folder");
    auto* row = ui::row({create, open, add, ui::spacer(), ui::withHelp(folder, folder->text())},
                        {.padding = {margin, 0, margin, 12}});

    observeSession(store, row, [=](const History::State& state, const CaptureSession& session) {
        // Create and Open take turns in the same place: a session that has a document, or is one,
        // shows Open, any other shows Create. Add stays visible and is only disabled.
        const bool hasDocument = HistorySession::primaryDocument(session, state.sessions()).has_value();
        const bool mayChange = HistorySession::canChangeDocument(session.id, state.workspace());
        create->setVisible(!hasDocument);
        create->setEnabled(mayChange && !session.frames.isEmpty());
        open->setVisible(hasDocument);
        open->setEnabled(mayChange);
        // Needs frames to add and at least one other document to receive them; otherwise the menu
        // would open empty.
        add->setEnabled(mayChange && !session.frames.isEmpty() && !otherDocuments(state).isEmpty());
    });
    return row;
}

} // namespace

HistorySessionDetail::HistorySessionDetail(const StoreOf<History>& store) : Surface({FrameGrid::ground})
{
    // A click only sends the wish. The observer below sets the tick and the label from the state,
    // so the box also follows frames that are ticked one by one in the grid.
    auto* all = new WorkspaceCheckbox({}, [store](bool on) { store.send(History::SelectAll{on}); });
    all->setFont(WorkspaceTheme::font(11));
    auto* count = ui::text({}, {.size = 11, .color = muted, .elide = Qt::ElideNone});
    auto* locked = ui::caption(tr("Preview, export, and deletion are locked while a capture is active."));
    locked->setToolTip(locked->text());
    auto* selectionBar = ui::row({all, count, ui::spacer(), locked}, {.spacing = 10, .padding = {margin, 0}});
    auto* exportMenu = new ExportMenu(store.scope<History::Export>(&History::State::export_), true);
    auto* exportBar = ui::column({exportMenu}, {.padding = {margin, 12}});
    ui::column(this,
               {header(store), details(store), documentActions(store), ui::divider(), ui::sized(selectionBar, 0, 34),
                ui::fill(new FrameGrid(store, FrameGrid::Form::history)), ui::divider(), exportBar},
               {.spacing = 0});

    // The title stays empty until the observer knows which session is meant. The buttons just send
    // the answer; it is the state that presents and closes the alert.
    auto* confirmation = new Alert(this, {},
                                   {{tr("Cancel"), store.sender(History::ConfirmDeletion{false}), Alert::cancel},
                                    {tr("Delete"), store.sender(History::ConfirmDeletion{true}), Alert::destructive}});

    store.observe(this, [=](const History::State& state) {
        // Null when nothing awaits confirmation, and also when the id is no longer among the
        // sessions, so the alert closes if its session disappears.
        const CaptureSession* doomed = findById(state.sessions(), state.unconfirmedDeletion);
        if (doomed) {
            confirmation->setTitle(tr("Delete “%1”?").arg(HistorySession::sourceLabel(*doomed)));
            confirmation->setMessage(localized(deletionNote(state.sessions(), {doomed->id})));
        }
        // Comes after the texts, so that the alert does not appear with those of an earlier
        // session.
        confirmation->setPresented(doomed);
        // Counts for the current session only. With no frames allSelected() is false, so the label
        // reads "Select All".
        const ResultsSummary summary(state.workspace());
        all->setValue(summary.allSelected());
        all->setText(summary.allSelected() ? tr("Deselect All") : tr("Select All"));
        count->setText(tr("%1 selected").arg(summary.selected));
        locked->setVisible(summary.running);
        // An export that is under way can be cancelled whatever has been unticked since.
        exportBar->setEnabled((!summary.running && summary.selected > 0) || state.export_.exporting());
    });
}

} // namespace lumagrid
