#pragma once

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>
#include <Lensbase/CustomAreaSelection.h>

namespace lumagrid {

/// Keeps the lists of displays and windows fresh, and edits the snapshot's capture source or a click run's own.
struct FeedpickerFeature {
    struct State : WorkspaceFeatureState {
        bool refreshing = false;
        std::optional<QString> failure;
        /// The chooser serves a click run, whose target fixes the kind of source and whose choice is its own, so
        /// that Auto Capture's stays as the person left it.
        bool clicktrail = false;
        /// A click run's choice, without the lists; Auto Capture's until the first change.
        std::optional<CaptureSourceState> clicktrailChoice;
        /// While the chooser is open: the source to go back to if it is cancelled.
        std::optional<CaptureSourceState> beforeChoosing;

        /// What this chooser has chosen, with the displays and windows there are.
        CaptureSourceState source() const;
        bool isChoosing() const { return beforeChoosing.has_value(); }
        /// Null when what is chosen is not listed.
        const CaptureSourceItem* display() const;
        const CaptureSourceItem* window() const;
        /// Whether an area has been drawn on the chosen display.
        bool hasArea() const;
        QString areaSize() const;
        /// Whether the chooser may be confirmed.
        bool canContinue() const;

        /// Choosing "Area" goes back to the display on which the area was drawn.
        void setKind(const QString& kind);
        void setDisplay(quint32 id);
        void setWindow(quint32 id);
        void setAutofocus(bool on);
        void setArea(const CustomAreaSelection& area);
        void edit(const std::function<void(CaptureSourceState&)>& change);
    };

    /// Opens the chooser.
    struct Open {
        QString kind;
    };
    struct Refresh {};
    struct Refreshed {
        CaptureSourceState sources;
    };
    struct RefreshFailed {
        QString message;
    };
    struct ChooseArea {};
    struct AreaChosen {
        CustomAreaSelection area;
    };
    /// In the system's dialog, where the desktop shows the windows there only.
    struct ChooseWindow {};
    struct WindowChosen {
        quint32 id;
    };
    /// Either closes the chooser.
    struct Delegate {
        struct Start {};
        struct Cancel {};
    };
    using Action = OneOf<Binding<State>, WorkspaceResponse, Open, Refresh, Refreshed, RefreshFailed, ChooseArea,
                         AreaChosen, ChooseWindow, WindowChosen, Delegate::Start, Delegate::Cancel>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
