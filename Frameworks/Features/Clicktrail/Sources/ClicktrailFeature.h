#pragma once

#include <Feedpicker/FeedpickerFeature.h>

namespace lumagrid {

/// Sets up a click run and starts it, and leads to the guides that earlier ones made.
struct ClicktrailFeature {
    struct State : WorkspaceFeatureState {
        State(const Shared<WorkspaceSnapshot>& workspace) : WorkspaceFeatureState(workspace), sources{workspace}
        {
            sources.clicktrail = true;
        }

        FeedpickerFeature::State sources;
        /// The work whose deletion the user is asked to confirm.
        std::optional<QUuid> deleting;

        /// The documents of earlier click runs, the one last changed first.
        QList<CaptureSession> work() const;
    };

    struct Sources {
        FeedpickerFeature::Action action;
    };
    /// Asks which display, window or area the target means, and then starts. "Active Window" needs no asking.
    struct ChooseSource {};
    struct AreaConfirmed {
        CustomAreaSelection area;
    };
    /// Starts with the display, window or area that is chosen.
    struct StartCapture {};
    /// Changes the settings and saves them.
    struct EditSettings {
        std::function<void(ClicktrailSettings&)> change;
    };
    struct OpenWork {
        QUuid id;
    };
    struct ConfirmDelete {};
    struct Delegate {
        struct OpenDocument {};
        struct ShowDocuments {};
        struct ShowHistory {};
    };
    using Action =
        OneOf<Binding<State>, WorkspaceResponse, Sources, ChooseSource, AreaConfirmed, StartCapture, EditSettings,
              OpenWork, ConfirmDelete, Delegate::OpenDocument, Delegate::ShowDocuments, Delegate::ShowHistory>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
