#include "LinkrollFeature.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

void keepOneRow(QList<URLRow>& rows)
{
    if (rows.isEmpty())
        rows.emplace_back();
}

QList<QUrl> distinctAddresses(const QList<URLRow>& rows)
{
    QList<QUrl> urls;
    QSet<QUrl> seen;
    for (const URLRow& row : rows) {
        if (row.url() && !seen.contains(*row.url())) {
            seen.insert(*row.url());
            urls.append(*row.url());
        }
    }
    return urls;
}

struct Reducer : WorkspaceReducer<LinkrollFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const SetText& action) const
    {
        URLRow* row = editById(state.rows, action.id);
        if (state.running() || !row)
            return {};
        const auto old = row->url();
        row->setText(action.text);
        return replaceAddress(state, old, row->url());
    }

    Effect<Action> reduce(State& state, const SubmitRow& action) const
    {
        const qsizetype next = indexById(state.rows, action.id) + 1;
        if (state.running() || next == 0 || state.rows.at(next - 1).isEmpty())
            return {};
        if (next == state.rows.size() || !state.rows.at(next).isEmpty())
            state.rows.insert(next, URLRow());
        state.focusedRow = state.rows.at(next).id;
        return {};
    }

    Effect<Action> reduce(State& state, const RemoveRow& action) const
    {
        const qsizetype index = indexById(state.rows, action.id);
        if (state.running() || index < 0)
            return {};
        const URLRow removed = state.rows.takeAt(index);
        keepOneRow(state.rows);
        return replaceAddress(state, removed.url(), std::nullopt);
    }

    Effect<Action> reduce(State& state, const Select& action) const
    {
        state.selection = action.url;
        return Effect<Action>::send(Delegate::Selected{action.url});
    }

    Effect<Action> reduce(State&, const CancelURL& action) const
    {
        return Effect<Action>::send(Delegate::Cancel{action.url});
    }
    Effect<Action> reduce(State&, const RetryURL& action) const
    {
        return Effect<Action>::send(Delegate::Retry{action.url});
    }

    Effect<Action> reduce(State&, const Delegate::Selected&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::Cancel&) const { return {}; }
    Effect<Action> reduce(State&, const Delegate::Retry&) const { return {}; }

    Effect<Action> reduce(State& state, const InsertURLs&) const
    {
        if (state.running())
            return {};
        try {
            append(WebsiteBatch::parse(state.input), state);
        } catch (const std::exception& error) {
            state.setError(error.what());
            return {};
        }
        state.input.clear();
        state.bulk = false;
        return sync(state);
    }

    Effect<Action> reduce(State& state, const LoadSamples&) const
    {
        if (state.running())
            return {};
        append(WebsiteBatch::parse(WebsiteBatch::samples().join('\n')), state);
        return sync(state);
    }

    Effect<Action> reduce(State& state, const AddRow&) const
    {
        if (!state.running())
            state.focusedRow = state.rows.emplace_back().id;
        return {};
    }

    Effect<Action> reduce(State& state, const Clear&) const
    {
        if (state.running())
            return {};
        state.rows = {URLRow()};
        state.focusedRow.reset();
        state.selection.reset();
        state.sharedWorkspace().withLock([](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.overrides.clear(); });
        return sync(state, true).then(Delegate::Selected{});
    }

    static void append(const QList<QUrl>& urls, State& state)
    {
        state.rows.removeIf([](const URLRow& row) { return row.isEmpty(); });
        const QList<QUrl> listed = distinctAddresses(state.rows);
        const QSet<QUrl> known(listed.begin(), listed.end());
        for (const QUrl& url : urls)
            if (!known.contains(url))
                state.rows.emplace_back(absoluteText(url));
        keepOneRow(state.rows);
    }

    /// Saves a row's change. If `old` has left the list with it, its options and the selection go to `successor`.
    static Effect<Action> replaceAddress(State& state, std::optional<QUrl> old, std::optional<QUrl> successor)
    {
        if (!old || state.number(old))
            return sync(state);
        state.sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) {
            auto& overrides = snapshot.websiteRun.overrides;
            if (successor && overrides.contains(absoluteText(*old)))
                overrides.insert(absoluteText(*successor), overrides.value(absoluteText(*old)));
            overrides.remove(absoluteText(*old));
        });
        if (state.selection != old)
            return sync(state);
        state.selection = successor;
        return sync(state).then(Delegate::Selected{successor});
    }

    static Effect<Action> sync(State& state, bool force = false)
    {
        const QList<QUrl> urls = distinctAddresses(state.rows);
        if (!force && urls == state.websiteRun().urls)
            return {};
        state.sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.urls = urls; });
        return command(state, WorkspaceCommand::SaveWebsiteRun{});
    }
};

} // namespace

LinkrollFeature::State::State(Shared<WorkspaceSnapshot> workspace) : WorkspaceFeatureState(std::move(workspace))
{
    for (const QUrl& url : websiteRun().urls)
        rows.emplace_back(absoluteText(url));
    keepOneRow(rows);
}

bool LinkrollFeature::State::canStart() const
{
    return std::ranges::none_of(rows, &URLRow::isInvalid) && !std::ranges::all_of(rows, &URLRow::isEmpty);
}

std::optional<qint64> LinkrollFeature::State::number(const std::optional<QUrl>& url) const
{
    const auto row = std::ranges::find(rows, url, &URLRow::url);
    return url && row != rows.end() ? std::optional(row - rows.begin() + 1) : std::nullopt;
}

std::optional<WebsiteURLState> LinkrollFeature::State::runState(const std::optional<QUrl>& url) const
{
    if (!url)
        return std::nullopt;
    const QString address = absoluteText(*url);
    if (websiteStates().contains(address))
        return websiteStates().value(address);
    if (websiteRun().failures.contains(address))
        return WebsiteURLState{WebsiteURLState::failed, websiteRun().failures.value(address)};
    return std::nullopt;
}

Effect<LinkrollFeature::Action> LinkrollFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
