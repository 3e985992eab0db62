/*
 * Reduces the chooser's actions: it refreshes the lists of sources, runs the area and window
 * dialogs, and keeps or undoes the choice when the chooser closes. Asynchronous work never touches
 * the state itself but sends its result back as another action. All changes to the choice go
 * through State::edit(), which writes either to the shared workspace or, for a click run, to a
 * private copy. The lists live in the workspace alone, and source() joins them to the choice when
 * it is read.
 */
#include "FeedpickerFeature.h"

#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

// The pointer leads into `items`, so it holds only until that list is changed or destroyed.
const CaptureSourceItem* listed(const QList<CaptureSourceItem>& items, quint32 id)
{
    const auto found = std::ranges::find(items, id, &CaptureSourceItem::id);
    return found == items.end() ? nullptr : &*found;
}

struct Reducer : WorkspaceReducer<FeedpickerFeature> {
    using WorkspaceReducer::reduce;
    // Area and window have IDs of their own so that closing the chooser can call off both dialogs
    // and still let a running refresh finish.
    enum class CancelID { refresh, area, window };

    Effect<Action> reduce(State& state, const Open& action) const
    {
        // Saved before setKind() changes anything, and only on the first Open: a second one while
        // choosing must not replace the source that Cancel goes back to.
        if (!state.isChoosing())
            state.beforeChoosing = state.source();
        state.setKind(action.kind);
        return reduce(state, Refresh{});
    }

    Effect<Action> reduce(State& state, const Refresh&) const
    {
        // A refresh repairs the engine's selection, which would point a run at another window.
        if (state.running() && !state.sourceRecovery())
            return {};
        state.refreshing = true;
        // The workspace's source, as a click run's choice is not the engine's until the run starts.
        const auto refresh = [source = state.workspace().source](Send<Action> send) -> Task<> {
            // A failure has to come back as an action too, or `refreshing` would stay set and the
            // spinner would keep turning.
            try {
                send(Refreshed{co_await dependency<WorkspaceClient>().refreshSources(source)});
            } catch (const std::exception& error) {
                send(RefreshFailed{error.what()});
            }
        };
        return Effect<Action>::run(refresh).cancellable(CancelID::refresh);
    }

    Effect<Action> reduce(State& state, const Refreshed& action) const
    {
        state.refreshing = false;
        state.failure.reset();
        // The user may have chosen meanwhile. And where the answer has put some other window in place of one that
        // closed, that one is not theirs to capture.
        state.sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) {
            // The lists are replaced before the chosen display is looked up in them. If display 2
            // was chosen and only 1 and 3 are left, the answer's own display takes its place. A
            // window that has gone keeps its ID instead, so window() becomes null and
            // canContinue() false.
            snapshot.source.displays = action.sources.displays;
            snapshot.source.windows = action.sources.windows;
            if (!listed(snapshot.source.displays, snapshot.source.displayID))
                snapshot.source.displayID = action.sources.displayID;
        });
        // So does a click run's choice of a display that has gone.
        if (state.clicktrail && !state.display())
            state.setDisplay(action.sources.displayID);
        return {};
    }

    Effect<Action> reduce(State& state, const RefreshFailed& action) const
    {
        state.refreshing = false;
        state.failure = action.message;
        return {};
    }

    Effect<Action> reduce(State& state, const ChooseArea&) const
    {
        // The display is captured at the start, so the area belongs to the one it was drawn on
        // even if another is chosen meanwhile.
        const auto choose = [display = state.source().displayID](Send<Action> send) -> Task<> {
            const auto area = co_await dependency<WorkspaceClient>().chooseArea(display);
            // A dismissed dialog or an empty rectangle sends nothing, and an area drawn earlier
            // stays.
            if (area && !area->isEmpty())
                send(AreaChosen{{display, *area}});
        };
        return Effect<Action>::run(choose).cancellable(CancelID::area);
    }

    Effect<Action> reduce(State& state, const AreaChosen& action) const
    {
        state.setArea(action.area);
        return {};
    }

    Effect<Action> reduce(State&, const ChooseWindow&) const
    {
        const auto choose = [](Send<Action> send) -> Task<> {
            try {
                if (const auto window = co_await dependency<WorkspaceClient>().chooseWindow())
                    send(WindowChosen{*window});
            } catch (const std::exception& error) {
                send(RefreshFailed{error.what()});
            }
        };
        return Effect<Action>::run(choose).cancellable(CancelID::window);
    }

    Effect<Action> reduce(State& state, const WindowChosen& action) const
    {
        // The window may not be in the list yet, and canContinue() wants it there; hence the
        // refresh that follows.
        state.setWindow(action.id);
        return reduce(state, Refresh{});
    }

    Effect<Action> reduce(State& state, const Delegate::Start&) const
    {
        // Forgetting the saved source closes the chooser, as isChoosing() depends on it, and lets
        // the new choice stand.
        state.beforeChoosing.reset();
        return Effect<Action>::cancel(CancelID::area).with(Effect<Action>::cancel(CancelID::window));
    }

    Effect<Action> reduce(State& state, const Delegate::Cancel&) const
    {
        // Taking the value out closes the chooser as well. When it wasn't open there is nothing to
        // restore, and the source stays as it is.
        if (auto before = std::exchange(state.beforeChoosing, std::nullopt)) {
            // The saved source carries the lists of the moment it was opened; the present ones may
            // have been refreshed since and must survive.
            before->displays = state.source().displays;
            before->windows = state.source().windows;
            state.edit([&](CaptureSourceState& source) { source = *before; });
        }
        return Effect<Action>::cancel(CancelID::area).with(Effect<Action>::cancel(CancelID::window));
    }
};

} // namespace

// Until a click run makes its first change it reads the workspace's choice. After that only the
// lists come from there.
CaptureSourceState FeedpickerFeature::State::source() const
{
    const CaptureSourceState& shared = workspace().source;
    if (!clicktrail || !clicktrailChoice)
        return shared;
    CaptureSourceState chosen = *clicktrailChoice;
    chosen.displays = shared.displays;
    chosen.windows = shared.windows;
    return chosen;
}

const CaptureSourceItem* FeedpickerFeature::State::display() const
{
    return listed(workspace().source.displays, source().displayID);
}

const CaptureSourceItem* FeedpickerFeature::State::window() const
{
    return listed(workspace().source.windows, source().windowID);
}

// An area counts only on its own display: one drawn on display 2 is ignored while display 1 is
// chosen, and counts again once 2 is.
bool FeedpickerFeature::State::hasArea() const
{
    const CaptureSourceState chosen = source();
    return chosen.areaSaved && chosen.areaDisplayID == chosen.displayID;
}

QString FeedpickerFeature::State::areaSize() const
{
    return QString("%1 × %2").arg(int(source().area.width())).arg(int(source().area.height()));
}

// An area needs its display to be listed too, so one saved for a display that has been unplugged
// isn't enough.
bool FeedpickerFeature::State::canContinue() const
{
    if (source().source == SourceKind::window)
        return window();
    // A click run's area is drawn after the display has been chosen.
    return display() && (source().source != SourceKind::area || clicktrail || hasArea());
}

void FeedpickerFeature::State::setKind(const QString& kind)
{
    edit([&](CaptureSourceState& source) {
        source.source = kind;
        // With display 1 chosen and an area saved on display 2, this switches to 2, but only if 2
        // is still connected.
        if (kind == SourceKind::area && source.areaSaved && listed(source.displays, source.areaDisplayID))
            source.displayID = source.areaDisplayID;
    });
}

void FeedpickerFeature::State::setDisplay(quint32 id)
{
    edit([&](CaptureSourceState& source) { source.displayID = id; });
}

void FeedpickerFeature::State::setWindow(quint32 id)
{
    edit([&](CaptureSourceState& source) { source.windowID = id; });
}

void FeedpickerFeature::State::setAutofocus(bool on)
{
    edit([&](CaptureSourceState& source) { source.autofocus = on; });
}

void FeedpickerFeature::State::setArea(const CustomAreaSelection& area)
{
    edit([&](CaptureSourceState& source) {
        source.source = SourceKind::area;
        source.area = area.rect;
        source.areaSaved = true;
        // Setting both IDs together is what makes hasArea() true for the new area.
        source.displayID = source.areaDisplayID = area.displayID;
    });
}

void FeedpickerFeature::State::edit(const std::function<void(CaptureSourceState&)>& change)
{
    if (!clicktrail) {
        sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) { change(snapshot.source); });
        return;
    }
    // Starts from source(), so the first change carries over the workspace's other settings, and
    // later changes build on the run's own copy.
    CaptureSourceState choice = source();
    change(choice);
    // The lists are the workspace's; a copy here would only hold on to their thumbnails.
    choice.displays.clear();
    choice.windows.clear();
    clicktrailChoice = std::move(choice);
}

Effect<FeedpickerFeature::Action> FeedpickerFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
