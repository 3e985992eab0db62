/*
 * Puts the searchable session list beside the detail of the selected session. One observer derives
 * everything from the state: it filters the sessions by the query, passes them to the list, and
 * decides whether the detail or a notice fills the right side. Typing and clicking only change the
 * store, which leads back to that observer.
 */
#include "HistoryView.h"

#include "HistorySession.h"
#include "HistorySessionDetail.h"
#include "HistorySessionList.h"

#include <Glancer/GlancerHost.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using History = RewindlogFeature;

HistoryView::HistoryView(const StoreOf<History>& store)
{
    auto* search = new TextField(tr("Search sessions"), store.bind(&History::State::query), tr("Search sessions"));
    search->setSymbol("magnifyingglass");
    auto* refresh =
        ui::iconButton("arrow.clockwise", tr("Refresh"), store.sender(History::Refresh{}), IconButtonStyle(30, true));
    auto* list = new HistorySessionList(store);
    auto* nothingListed = ui::text({}, {.color = muted, .alignment = Qt::AlignHCenter});
    nothingListed->setContentsMargins(0, 30, 0, 0);
    auto* limit = ui::text({}, {.size = 10, .color = muted, .wraps = true});
    auto* sessions = ui::column({ui::row({ui::fill(ui::sized(search, 0, 30)), refresh}, {.padding = 12}), nothingListed,
                                 ui::fill(list), ui::divider(), ui::row({limit}, {.padding = 12})},
                                {.spacing = 0, .box = {sidebar}});

    auto* detail = new HistorySessionDetail(store);
    auto* nothingSelected = new EmptyNotice(
        "clock.arrow.circlepath", {}, tr("Auto Capture, Action Capture, and Website Capture sessions are saved here."));
    // The detail and the notice share the right side; the observer shows exactly one of them at a
    // time.
    ui::row(this, {ui::sized(sessions, 300), ui::divider(Qt::Vertical), ui::fill(detail), ui::fill(nothingSelected)},
            {.spacing = 0});
    new GlancerHost(store.scope<History::Preview>(&History::State::preview), this);

    store.observe(this, [=](const History::State& state) {
        const QList<CaptureSession> matching = HistorySession::sessions(state.workspace(), state.query);
        // A current session that the history does not list counts as no selection. One that is
        // listed but does not match the query stays open in the detail.
        const bool hasSelection = state.current() && HistorySession::isCapture(*state.current());
        // Brings the field in line when the query is changed from elsewhere.
        search->setValue(state.query);
        list->setSessions(matching);
        // An empty list means something else with a query than without one, so the text is chosen
        // before it is shown.
        nothingListed->setText(state.query.isEmpty() ? tr("No sessions yet") : tr("No matching sessions"));
        nothingListed->setVisible(matching.isEmpty());
        const qint64 kept = state.preferences().maxSessions;
        // The singular is a sentence of its own, so that each can be translated whole; the number
        // is put in afterwards.
        limit->setText((kept == 1 ? tr("Lumagrid keeps up to %1 session. Change the limit in Settings > History.")
                                  : tr("Lumagrid keeps up to %1 sessions. Change the limit in Settings > History."))
                           .arg(kept));
        nothingSelected->setTitle(matching.isEmpty() ? tr("No sessions yet") : tr("Select a session"));
        nothingSelected->setVisible(!hasSelection);
        detail->setVisible(hasSelection);
    });
}

} // namespace lumagrid
