#pragma once

#include "Testing.h"

#include <Flow/Store.h>

namespace lumagrid {

/// A feature's real store that also remembers every action that its reducer saw.
template <class Feature> class TestStore : public StoreOf<Feature> {
public:
    using State = typename Feature::State;
    using Action = typename Feature::Action;

    explicit TestStore(State state) : TestStore(std::move(state), std::make_shared<std::vector<Action>>()) {}

    /// Sends the action and runs whatever follows from it without waiting.
    void send(Action action) const
    {
        StoreOf<Feature>::send(std::move(action));
        settle();
    }

    /// Waits until every effect has ended.
    void finish() const
    {
        EXPECT_TRUE(eventually([this] { return this->isIdle(); }));
    }

    /// The actions of one case so far, in order.
    template <class Case> std::vector<Case> received() const
    {
        std::vector<Case> found;
        for (const Action& action : *m_actions)
            if (const auto* one = action.template as<Case>())
                found.push_back(*one);
        return found;
    }

private:
    TestStore(State initial, std::shared_ptr<std::vector<Action>> actions)
        : StoreOf<Feature>(std::move(initial),
                           [actions](State& state, const Action& action) {
                               actions->push_back(action);
                               return Feature::reduce(state, action);
                           }),
          m_actions(actions)
    {}

    std::shared_ptr<std::vector<Action>> m_actions;
};

} // namespace lumagrid
