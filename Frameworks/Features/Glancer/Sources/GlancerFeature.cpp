#include "GlancerFeature.h"

namespace lumagrid {

namespace {

enum class CancelID { load };

struct Reducer : GlancerFeature {
    Effect<Action> reduce(State&, const Open& action) const
    {
        const auto load = [action](Send<Action> send) -> Task<> {
            try {
                send(Loaded{co_await dependency<ScreenshotImagesClient>().load(action.paths), action.index});
            } catch (const std::exception& error) {
                send(Failed{error.what()});
            }
        };
        return Effect<Action>::run(load).cancellable(CancelID::load);
    }

    Effect<Action> reduce(State& state, const Loaded& action) const
    {
        state.images = action.images;
        state.navigation = {action.index, action.images.size()};
        state.isPresented = true;
        return {};
    }

    Effect<Action> reduce(State& state, const Failed& action) const
    {
        state.error = action.message;
        return {};
    }

    Effect<Action> reduce(State& state, const Move& action) const
    {
        state.navigation.move(action.step);
        return {};
    }

    Effect<Action> reduce(State& state, const Close&) const
    {
        state.isPresented = false;
        return Effect<Action>::cancel(CancelID::load);
    }
};

} // namespace

Effect<GlancerFeature::Action> GlancerFeature::reduce(State& state, const Action& action)
{
    return dispatch(Reducer(), state, action);
}

} // namespace lumagrid
