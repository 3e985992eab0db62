#pragma once

#include <Feedpicker/FeedpickerFeature.h>
#include <Lensbase/CaptureTimeUnit.h>
#include <Lensbase/TickshutterConfiguration.h>

namespace lumagrid {

/// Sets up an interval run and starts it.
struct TickshutterFeature {
    struct State : WorkspaceFeatureState {
        State(const Shared<WorkspaceSnapshot>& workspace) : WorkspaceFeatureState(workspace), sources{workspace} {}

        FeedpickerFeature::State sources;
        /// What has been typed, while the user is asked for a new preset's name.
        std::optional<QString> presetName;

        /// Why the run cannot start, and in which setting.
        std::optional<TickshutterConfiguration::Problem> problem() const;
        std::optional<QString> validationMessage() const;
        bool pressesKey() const { return tickshutter().pressesKey(); }
        /// A preset that says what the settings say; null when there is none.
        const CapturePreset* matchingPreset() const;

        /// Never brings back an end time that has passed.
        void chooseStopMode(const QString& mode);
        /// A recorded key has a code; one without is pressed by its name.
        void chooseKey(const QString& name, std::optional<quint16> code = {}, quint64 modifiers = 0);
    };

    struct Sources {
        FeedpickerFeature::Action action;
    };
    /// Opens the source chooser, or the custom area picker, whose confirmation starts the run when it can start.
    struct ChooseSource {
        bool area = false;
    };
    struct AreaPicked {
        CustomAreaSelection area;
    };
    struct StartCapture {};
    /// The windows have been listed anew for a start.
    struct WindowsChecked {};
    struct Pause {};
    struct RequestStop {};
    struct ApplyPreset {
        QUuid id;
    };
    struct SavePreset {};
    struct RemovePreset {
        QUuid id;
    };
    struct ChooseExportFolder {};
    struct SetAutoExport {
        bool on;
    };
    /// The folder that automatic export needs has been asked for.
    struct AutoExportFolderAnswered {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, Sources, ChooseSource, AreaPicked, StartCapture,
                         WindowsChecked, Pause, RequestStop, ApplyPreset, SavePreset, RemovePreset, ChooseExportFolder,
                         SetAutoExport, AutoExportFolderAnswered>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
