#pragma once

#include "ExporterClient.h"

#include <Flow/Effect.h>

namespace lumagrid {

/// The state and the actions that the job features of all exporters have in common.
struct ExportJob {
    struct State {
        /// That of the prepared export that started the current or last job.
        std::optional<QUuid> id;
        ExportJobStatus status = ExportJobStatus::idle;
        qint64 completed = 0;
        qint64 total = 0;
        std::optional<ExportOutcome> result;

        bool isRunning(const std::optional<QUuid>& job) const
        {
            return status == ExportJobStatus::running && id == job;
        }
        bool operator==(const State&) const = default;
    };

    struct Start {
        PreparedExport prepared;
    };
    struct Progress {
        QUuid id;
        qint64 count = 0;
    };
    struct Finished {
        QUuid id;
        ExportOutcome outcome;
    };
    struct Cancel {};

    using Action = OneOf<Start, Progress, Finished, Cancel>;
};

/// Runs one export at a time through `Client`, follows its progress and turns its end into an outcome.
template <class Client> struct ExportJobFeature : ExportJob {
    static Effect<Action> reduce(State& state, const Action& action) { return dispatch(Reducer(), state, action); }

private:
    enum class CancelID { job };

    struct Reducer {
        Effect<Action> reduce(State& state, const Start& action) const
        {
            const PreparedExport& prepared = action.prepared;
            state = {.id = prepared.id, .status = ExportJobStatus::running, .total = prepared.frames.size()};
            const auto job = [prepared, write = dependency<Client>().write](Send<Action> send) -> Task<> {
                ExportOutcome outcome{ExportOutcome::Success{prepared.destination}};
                try {
                    co_await write(prepared, [send, id = prepared.id](qint64 count) { send(Progress{id, count}); });
                } catch (const std::exception& error) {
                    outcome.value = ExportOutcome::Failure{error.what()};
                }
                send(Finished{prepared.id, outcome});
            };
            return Effect<Action>::run(job).cancellable(CancelID::job);
        }

        Effect<Action> reduce(State& state, const Progress& action) const
        {
            if (state.isRunning(action.id))
                state.completed = std::clamp(action.count, state.completed, state.total);
            return {};
        }

        Effect<Action> reduce(State& state, const Finished& action) const
        {
            if (!state.isRunning(action.id))
                return {};
            state.result = action.outcome;
            if (std::holds_alternative<ExportOutcome::Success>(action.outcome.value)) {
                state.status = ExportJobStatus::succeeded;
                state.completed = state.total;
            } else if (std::holds_alternative<ExportOutcome::Failure>(action.outcome.value)) {
                state.status = ExportJobStatus::failed;
            } else {
                state.status = ExportJobStatus::cancelled;
            }
            return {};
        }

        Effect<Action> reduce(State& state, const Cancel&) const
        {
            if (!state.id || !state.isRunning(state.id))
                return {};
            return Effect<Action>::cancel(CancelID::job)
                .with(Effect<Action>::send(Finished{*state.id, {ExportOutcome::Cancelled{}}}));
        }
    };
};

} // namespace lumagrid
