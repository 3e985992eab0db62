/*
 * Holds the logic behind the capture options and their preview. Actions go through the reducer,
 * which changes the state at once and returns an effect for slow work; a render comes back later
 * as PreviewResponse or Failed. Options live in the shared workspace, while rendered previews are
 * kept in a small cache by address, so that returning to an address needs no new render.
 */
#include "NetprefsFeature.h"

#include "WebsitePreviewClient.h"

#include <Statehold/WorkspaceEffects.h>

namespace lumagrid {

namespace {

enum class CancelID { preview };

struct Reducer : WorkspaceReducer<NetprefsFeature> {
    using WorkspaceReducer::reduce;

    Effect<Action> reduce(State& state, const Binding<State>& binding) const
    {
        binding.apply(state);
        return command(state, WorkspaceCommand::SaveWebsiteRun{});
    }

    // Shows the cached preview of the new address, if there is one, and cancels a render still
    // under way. PreviewResponse files its result under the current url, so a late answer for the
    // previous address would otherwise be stored under the wrong one.
    Effect<Action> reduce(State& state, const SelectURL& action) const
    {
        state.url = action.url;
        state.preview.reset();
        state.renderedOptions.reset();
        if (const auto cached = state.url ? state.previews.use(absoluteText(*state.url)) : std::nullopt) {
            state.preview = cached->data;
            state.renderedOptions = cached->options;
        }
        return reduce(state, CancelPreview{});
    }

    Effect<Action> reduce(State& state, const RenderPreview&) const
    {
        if (!state.url)
            return {};
        state.rendering = true;
        // The address and options are copied because the task outlives this call. The options
        // travel back with the image, so an edit made during the render shows up as stale().
        const auto render = [url = *state.url, options = state.options()](Send<Action> send) -> Task<> {
            try {
                send(PreviewResponse{co_await dependency<WebsitePreviewClient>().render(url, options), options});
            } catch (const std::exception& error) {
                send(Failed{error.what()});
            }
        };
        return Effect<Action>::run(render).cancellable(CancelID::preview);
    }

    Effect<Action> reduce(State& state, const PreviewResponse& response) const
    {
        state.preview = response.data;
        state.renderedOptions = response.options;
        state.rendering = false;
        if (state.url)
            state.previews.insert(absoluteText(*state.url), {response.data, response.options});
        return {};
    }

    Effect<Action> reduce(State& state, const Failed& failure) const
    {
        state.rendering = false;
        state.setError(failure.message);
        return {};
    }

    Effect<Action> reduce(State& state, const CancelPreview&) const
    {
        state.rendering = false;
        return Effect<Action>::cancel(CancelID::preview);
    }

    Effect<Action> reduce(State& state, const Reset&) const
    {
        if (state.url)
            state.sharedWorkspace().withLock(
                [&](WorkspaceSnapshot& snapshot) { snapshot.websiteRun.overrides.remove(absoluteText(*state.url)); });
        return command(state, WorkspaceCommand::SaveWebsiteRun{});
    }

    Effect<Action> reduce(State& state, const DownloadPreview&) const
    {
        if (!state.preview)
            return {};
        // Saves with the options of the render, even if the form has changed since. The effect has
        // no CancelID, so CancelPreview does not stop a save.
        const Netprefs options = state.renderedOptions.value_or(state.options());
        return Effect<Action>::run([data = *state.preview, options](Send<Action> send) -> Task<> {
            try {
                co_await dependency<WebsitePreviewClient>().save(data, options);
            } catch (const std::exception& error) {
                send(Failed{error.what()});
            }
        });
    }
};

} // namespace

std::optional<RenderedPreview> PreviewCache::use(const QString& address)
{
    const auto entry = std::ranges::find(m_entries, address, &std::pair<QString, RenderedPreview>::first);
    if (entry == m_entries.end())
        return std::nullopt;
    // Moves the entry to the end and keeps the others in order: using a in a, b, c gives b, c, a.
    std::rotate(entry, entry + 1, m_entries.end());
    return m_entries.last().second;
}

void PreviewCache::insert(const QString& address, RenderedPreview preview)
{
    // use() has already moved a known address to the end, so last() is its entry. A ninth address
    // pushes out the one unused for longest.
    if (use(address))
        m_entries.last().second = std::move(preview);
    else
        m_entries.append({address, std::move(preview)});
    if (m_entries.size() > capacity)
        m_entries.removeFirst();
}

Netprefs NetprefsFeature::State::options() const
{
    return url ? websiteRun().options(absoluteText(*url)) : websiteRun().defaults;
}

void NetprefsFeature::State::setOptions(const Netprefs& options)
{
    // For an address, operator[] creates the override on the first edit, and from then on
    // customized() is true.
    sharedWorkspace().withLock([&](WorkspaceSnapshot& snapshot) {
        (url ? snapshot.websiteRun.overrides[absoluteText(*url)] : snapshot.websiteRun.defaults) = options;
    });
}

Effect<NetprefsFeature::Action> NetprefsFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
