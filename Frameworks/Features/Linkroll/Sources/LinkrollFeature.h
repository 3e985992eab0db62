#pragma once

#include "URLRow.h"

#include <Contracts/WorkspaceFeatureState.h>
#include <Contracts/WorkspaceResponse.h>
#include <Flow/Store.h>

namespace lumagrid {

/// Edits the addresses of the website run, and keeps the saved run's list equal to the valid ones.
struct LinkrollFeature {
    struct State : WorkspaceFeatureState {
        explicit State(Shared<WorkspaceSnapshot> workspace);

        /// The bulk-insert sheet is shown, with `input` as its text.
        bool bulk = false;
        QString input;
        /// The address whose options are open.
        std::optional<QUrl> selection;
        /// Never empty.
        QList<URLRow> rows;
        std::optional<QUuid> focusedRow;

        bool canStart() const;
        /// The position, from 1, of the first row with that address.
        std::optional<qint64> number(const std::optional<QUrl>& url) const;
        /// The address's state in the current or last run, else the failure that was saved for it.
        std::optional<WebsiteURLState> runState(const std::optional<QUrl>& url) const;
    };

    struct SetText {
        QUuid id;
        QString text;
    };
    struct SubmitRow {
        QUuid id;
    };
    struct RemoveRow {
        QUuid id;
    };
    struct Select {
        std::optional<QUrl> url;
    };
    struct CancelURL {
        QUrl url;
    };
    struct RetryURL {
        QUrl url;
    };
    struct Delegate {
        struct Selected {
            std::optional<QUrl> url;
        };
        struct Cancel {
            QUrl url;
        };
        struct Retry {
            QUrl url;
        };
    };
    struct InsertURLs {};
    struct LoadSamples {};
    struct AddRow {};
    struct Clear {};
    using Action = OneOf<Binding<State>, WorkspaceResponse, SetText, SubmitRow, RemoveRow, Select, CancelURL, RetryURL,
                         Delegate::Selected, Delegate::Cancel, Delegate::Retry, InsertURLs, LoadSamples, AddRow, Clear>;

    static Effect<Action> reduce(State& state, const Action& action);
};

} // namespace lumagrid
