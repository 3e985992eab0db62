/*
 * Decides how a click run gets from the start button to a running capture, and handles settings
 * and earlier guides. Starting passes through up to three stages: choosing a source, confirming an
 * area, and the start command, each skipped when the target does not need it. The stages call one
 * another's overloads directly or return as actions from effects. Changes to stored data go out as
 * workspace commands.
 */
#include "ClicktrailFeature.h"

#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

using Target = ClicktrailSettings::Target;

// The overloads here would hide those of the base class, hence the using-declaration; `Binding`
// and `WorkspaceResponse` have no overload of their own below.
struct Reducer : WorkspaceReducer<ClicktrailFeature> {
    using WorkspaceReducer::reduce;
    enum class CancelID { area };

    // The child reducer goes first, so the chosen source is already in the state when its `Start`
    // is handled. An area still has to be confirmed then, while a window or display starts at
    // once.
    Effect<Action> reduce(State& state, const Sources& child) const
    {
        const Effect<Action> effect = FeedpickerFeature::reduce(state.sources, child.action).as<Sources>();
        if (!child.action.is<FeedpickerFeature::Delegate::Start>())
            return effect;
        return effect.with(state.clicktrail().target == Target::captureArea ? confirmArea(state.sources.source())
                                                                            : reduce(state, StartCapture{}));
    }

    Effect<Action> reduce(State& state, const ChooseSource&) const
    {
        if (state.running())
            return {};
        const Target target = state.clicktrail().target;
        if (target == Target::activeWindow)
            return reduce(state, StartCapture{});
        // With a single display there is nothing to choose, so the area is asked for directly.
        // With two, the chooser opens first and its `Start` leads to `confirmArea`.
        if (target == Target::captureArea && state.sources.source().displays.size() == 1)
            return confirmArea(state.sources.source());
        return reduce(state, Sources{FeedpickerFeature::Open{source(target)}});
    }

    static Effect<Action> confirmArea(const CaptureSourceState& source)
    {
        // Copies the display and area, because the effect runs after the reducer has returned. If
        // the user confirms no area, no action is sent and nothing starts.
        const auto confirm = [display = source.displayID, initial = source.area](Send<Action> send) -> Task<> {
            if (const auto area = co_await dependency<WorkspaceClient>().chooseConfirmedArea(display, initial))
                send(AreaConfirmed{{display, *area}});
        };
        return Effect<Action>::run(confirm).cancellable(CancelID::area);
    }

    Effect<Action> reduce(State& state, const AreaConfirmed& action) const
    {
        state.sources.setArea(action.area);
        return reduce(state, StartCapture{});
    }

    Effect<Action> reduce(State& state, const StartCapture&) const
    {
        // The run takes the kind of source from its target and the rest from this screen's choice, and gives Auto
        // Capture its own back when it ends.
        if (state.running())
            return {};
        return command(state, WorkspaceCommand::StartCapture{true, state.sources.clicktrailChoice});
    }

    Effect<Action> reduce(State& state, const EditSettings& action) const
    {
        // The change is tried on a copy, so an edit during a run, or one that alters nothing,
        // neither touches the state nor causes a save.
        ClicktrailSettings settings = state.clicktrail();
        action.change(settings);
        if (state.running() || settings == state.clicktrail())
            return {};
        state.setClicktrail(settings);
        return command(state, WorkspaceCommand::SaveClicktrailSettings{});
    }

    Effect<Action> reduce(State& state, const OpenWork& action) const
    {
        // Selects the session before announcing the document, so that the right one is current
        // when it opens.
        return command(state, WorkspaceCommand::SelectSession{action.id}).then(Delegate::OpenDocument{});
    }

    Effect<Action> reduce(State& state, const ConfirmDelete&) const
    {
        // Takes the id and clears it in one step, which ends the confirmation; a second confirm
        // finds nothing and does nothing.
        const auto id = std::exchange(state.deleting, std::nullopt);
        return id ? command(state, WorkspaceCommand::DeleteClicktrailWork{*id}) : Effect<Action>();
    }

    Effect<Action> reduce(State&, const Delegate::OpenDocument&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::ShowDocuments&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::ShowHistory&) const { return {}; }
};

} // namespace

// Filters and sorts a new list on every call. Guides with equal times may come in any order, as
// the sort is not stable.
QList<CaptureSession> ClicktrailFeature::State::work() const
{
    QList<CaptureSession> documents;
    std::ranges::copy_if(sessions(), std::back_inserter(documents), &CaptureSession::isClicktrailWork);
    std::ranges::sort(documents, std::greater(), &CaptureSession::lastUpdated);
    return documents;
}

Effect<ClicktrailFeature::Action> ClicktrailFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
