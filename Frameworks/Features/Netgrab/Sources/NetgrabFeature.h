#pragma once

#include <Linkroll/LinkrollFeature.h>
#include <Netprefs/NetprefsFeature.h>

namespace lumagrid {

/// Starts, stops and retries website runs, and joins the address list to the options of its addresses.
struct NetgrabFeature {
    struct State : WorkspaceFeatureState {
        explicit State(const Shared<WorkspaceSnapshot>& workspace)
            : WorkspaceFeatureState(workspace), urls(workspace), defaults{workspace}, options{workspace}
        {}

        LinkrollFeature::State urls;
        /// Never has an address, so edits the run's defaults.
        NetprefsFeature::State defaults;
        NetprefsFeature::State options;

        qint64 concurrency() const { return SavedWebsiteRun::clampedConcurrency(websiteRun().concurrency); }
        void setConcurrency(qint64 value);
        /// Whether an address of the list has failed or been cancelled.
        bool hasRetryableRow() const;
    };

    struct Urls {
        LinkrollFeature::Action action;
    };
    struct Defaults {
        NetprefsFeature::Action action;
    };
    struct Options {
        NetprefsFeature::Action action;
    };
    struct SetConcurrency {
        qint64 value;
    };
    struct StartCapture {};
    struct StopCapture {};
    struct RetryFailed {};
    struct CloseOptions {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, Urls, Defaults, Options, SetConcurrency, StartCapture,
                         StopCapture, RetryFailed, CloseOptions>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
