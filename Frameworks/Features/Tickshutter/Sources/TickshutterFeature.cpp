/*
 * Decides what each action of the interval setup does to the state and which effect follows. A
 * start may take several steps: a window source is first looked up anew and an area source without
 * an area first opens the picker, and each answer returns as an action of its own that goes on
 * with the start. Running, saving and exporting are left to the workspace, which is reached by
 * commands. The state's own methods answer questions about the settings and make the changes that
 * touch several fields at once.
 */
#include "TickshutterFeature.h"

#include <Flow/Clock.h>
#include <Lensbase/PresetApplication.h>
#include <Lensbase/TickshutterConfiguration.h>
#include <Statehold/WorkspaceClient.h>
#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

// The time comes from the Clock dependency, so replacing that clock moves all the checks here
// together.
Date now()
{
    return Date::from(dependency<Clock>().date());
}

// The using declaration keeps the base's overloads in reach; without it the ones declared here
// would hide them, and actions handled there would find no match.
struct Reducer : WorkspaceReducer<TickshutterFeature> {
    using WorkspaceReducer::reduce;
    enum class CancelID { area };

    static Effect<Action> start(const State& state) { return command(state, WorkspaceCommand::StartCapture{false}); }

    Effect<Action> reduce(State& state, const Sources& child) const
    {
        // The picker's effects send the picker's own actions; as<Sources>() wraps them so that
        // they come back through this reducer.
        return FeedpickerFeature::reduce(state.sources, child.action).as<Sources>();
    }

    // The source must not change under a run, so the request is dropped while one is in progress.
    Effect<Action> reduce(State& state, const ChooseSource& action) const
    {
        if (state.running())
            return {};
        const CaptureSourceState source = state.sources.source();
        if (!action.area)
            return reduce(state, Sources{FeedpickerFeature::Open{source.source}});

        // Without an area to go back to, the picker opens on the display under the pointer.
        const auto display = source.areaSaved ? std::optional(source.areaDisplayID) : std::nullopt;
        // Display and area are passed together or not at all, since a saved area belongs to its
        // display.
        const auto saved = source.areaSaved ? std::optional(source.area) : std::nullopt;
        // The coroutine finishes after this call has returned, so it captures copies and never the
        // state reference. A pick that ends without an area sends nothing, and the old source
        // stays.
        const auto pick = [=](Send<Action> send) -> Task<> {
            if (const auto area = co_await dependency<WorkspaceClient>().pickArea(display, saved))
                send(AreaPicked{*area});
        };
        return Effect<Action>::run(pick).cancellable(CancelID::area);
    }

    Effect<Action> reduce(State& state, const AreaPicked& action) const
    {
        // Checked again here because a run may have begun while the picker was open.
        if (state.running())
            return {};
        state.sources.setArea(action.area);
        // The area is a choice of its own; the red sentence under it says what holds the start back.
        return state.validationMessage() ? Effect<Action>() : start(state);
    }

    // A display, or an area already chosen, starts at once. A window goes by way of
    // WindowsChecked, so that the decision rests on the refreshed list and not on an old one. A
    // missing area leads to the picker, and AreaPicked then takes over the start.
    Effect<Action> reduce(State& state, const StartCapture&) const
    {
        if (state.running())
            return {};
        const QString kind = state.sources.source().source;
        if (kind == SourceKind::window)
            return reduce(state, Sources{FeedpickerFeature::Refresh{}}).then(WindowsChecked{});
        if (kind == SourceKind::area && !state.sources.hasArea())
            return reduce(state, ChooseSource{.area = true});
        return start(state);
    }

    Effect<Action> reduce(State& state, const WindowsChecked&) const
    {
        // In place of a window that has closed, the run would capture, and press keys in, whichever is in front.
        return state.sources.window() ? start(state) : reduce(state, ChooseSource{});
    }

    Effect<Action> reduce(State& state, const Pause&) const { return command(state, WorkspaceCommand::Pause{}); }
    Effect<Action> reduce(State& state, const RequestStop&) const
    {
        return command(state, WorkspaceCommand::RequestStop{});
    }

    Effect<Action> reduce(State& state, const ApplyPreset& action) const
    {
        // An id that is no longer in the list, or a run in progress, leaves the settings as they
        // are.
        const CapturePreset* preset = findById(state.presets(), action.id);
        if (preset && !state.running()) {
            state.editTickshutter([&](TickshutterSettings& settings) { copyPreset(*preset, settings); });
            state.raiseRevision();
        }
        return {};
    }

    Effect<Action> reduce(State& state, const SavePreset&) const
    {
        // The name is taken and cleared in one step, which closes the alert. A second SavePreset
        // then finds no name and sends no command.
        const auto name = std::exchange(state.presetName, std::nullopt);
        return name ? command(state, WorkspaceCommand::SavePreset{*name}) : Effect<Action>();
    }

    Effect<Action> reduce(State& state, const RemovePreset& action) const
    {
        return command(state, WorkspaceCommand::RemovePreset{action.id});
    }

    Effect<Action> reduce(State& state, const ChooseExportFolder&) const
    {
        return command(state, WorkspaceCommand::ChooseExportFolder{});
    }

    // Switching on without a folder leaves the preference untouched, asks for the folder and waits
    // for AutoExportFolderAnswered. With a folder, or when switching off, the changed copy goes
    // into the state before the command to save is made.
    Effect<Action> reduce(State& state, const SetAutoExport& action) const
    {
        WorkspacePreferences preferences = state.preferences();
        // Switched on without a folder, it would end every run at its first screenshot.
        if (action.on && preferences.exportPath.isEmpty())
            return reduce(state, ChooseExportFolder{}).then(AutoExportFolderAnswered{});
        preferences.autoExport = action.on;
        state.setPreferences(preferences);
        return command(state, WorkspaceCommand::SavePreferences{});
    }

    Effect<Action> reduce(State& state, const AutoExportFolderAnswered&) const
    {
        // A path that is still empty means no folder was chosen, so automatic export stays as it
        // was. Otherwise SetAutoExport runs again and now finds the folder, so it cannot ask
        // twice.
        return state.preferences().exportPath.isEmpty() ? Effect<Action>() : reduce(state, SetAutoExport{true});
    }
};

} // namespace

// Worked out afresh at each call against the current time, so the answer can change while the
// settings stay the same, as when an end time passes.
std::optional<TickshutterConfiguration::Problem> TickshutterFeature::State::problem() const
{
    return TickshutterConfiguration::of(tickshutter()).problem(now());
}

std::optional<QString> TickshutterFeature::State::validationMessage() const
{
    const auto found = problem();
    return found ? std::optional(found->message) : std::nullopt;
}

// Compares just the amount that the current stop mode uses: with StopMode::duration, presets with
// counts of 10 and 50 can both match. Units are not compared, so 60 seconds matches 1 minute. The
// pointer leads into the preset list, so use it before the list changes.
const CapturePreset* TickshutterFeature::State::matchingPreset() const
{
    const TickshutterSettings& settings = tickshutter();
    const auto stopsAlike = [&](const CapturePreset& preset) {
        if (settings.stopMode == StopMode::duration)
            return preset.duration == settings.duration;
        return settings.stopMode == StopMode::endTime ? preset.endTime == settings.endTime
                                                      : preset.count == settings.count;
    };
    // From the end, so that a preset that has just been saved is the one named.
    const auto found = std::find_if(presets().rbegin(), presets().rend(), [&](const CapturePreset& preset) {
        return preset.stopMode == settings.stopMode && stopsAlike(preset) && preset.interval == settings.interval
            && preset.countdown == settings.countdown && preset.key == settings.key;
    });
    return found == presets().rend() ? nullptr : &*found;
}

void TickshutterFeature::State::chooseStopMode(const QString& mode)
{
    editTickshutter([&](TickshutterSettings& settings) {
        settings.stopMode = mode;
        // An end time equal to now counts as passed. A later one is kept, and the other modes do
        // not touch it.
        if (mode == StopMode::endTime && settings.endTime <= now())
            settings.endTime = now() + 3600;
    });
}

void TickshutterFeature::State::chooseKey(const QString& name, std::optional<quint16> code, quint64 modifiers)
{
    // All three fields are replaced together; otherwise the code or modifiers of the former key
    // would remain under the new name.
    editTickshutter([&](TickshutterSettings& settings) {
        settings.key = name;
        settings.keyCode = code;
        settings.keyModifiers = modifiers;
    });
}

Effect<TickshutterFeature::Action> TickshutterFeature::reduce(State& state, const Action& action)
{
    // dispatch hands the action to the reduce overload for its type, so a new action type needs
    // both an entry in Action and an overload to take it.
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
