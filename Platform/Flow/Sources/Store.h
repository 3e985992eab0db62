#pragma once

#include "Effect.h"

#include <QObject>
#include <QPointer>

#include <deque>

namespace lumagrid {

namespace detail {

/// What a root store and the stores scoped from it share: the queue of actions, the effects and the observers.
class StoreCore : public std::enable_shared_from_this<StoreCore> {
public:
    explicit StoreCore(std::function<AnyEffect(const std::any&)> reduce);
    ~StoreCore();

    void send(std::any action);
    void observe(QObject* owner, std::function<void()> render, bool whileHidden);
    TaskScope& effects() { return m_effects; }

private:
    class Observer;

    std::function<AnyEffect(const std::any&)> m_reduce;
    std::deque<std::any> m_actions;
    std::vector<QPointer<Observer>> m_observers;
    bool m_busy = false;
    std::multimap<std::string, TaskHandle> m_cancellables;
    TaskScope m_effects;
};

} // namespace detail

/// A cheap handle through which a view reads a feature's state and sends it actions.
template <class State, class Action> class Store {
public:
    using Reducer = std::function<Effect<Action>(State&, const Action&)>;

    /// A root store. Its effects end with the last handle on it.
    Store(State initial, Reducer reducer)
    {
        const auto state = std::make_shared<State>(std::move(initial));
        m_state = state.get();
        m_core = std::make_shared<detail::StoreCore>([state, reducer = std::move(reducer)](const std::any& action) {
            return reducer(*state, std::any_cast<const Action&>(action)).body();
        });
        m_send = [core = m_core.get()](Action action) { core->send(std::move(action)); };
    }

    const State& state() const { return *m_state; }
    const State* operator->() const { return m_state; }

    /// Reduces the action, starts its effects and renders. Sent meanwhile, it waits for its turn.
    void send(Action action) const { m_send(std::move(action)); }
    /// A callback that sends `action`.
    std::function<void()> sender(Action action) const
    {
        return [store = *this, action = std::move(action)] { store.send(action); };
    }

    /// Sends a `Binding` that makes `change`.
    void edit(std::function<void(State&)> change) const { send(Binding<State>{std::move(change)}); }
    /// A callback that writes its argument through a binding, to a data member or a setter of the state.
    template <class Member> auto bind(Member member) const
    {
        return [store = *this, member](const auto& value) {
            store.edit([member, value](State& state) {
                if constexpr (std::is_member_function_pointer_v<Member>)
                    (state.*member)(value);
                else
                    state.*member = value;
            });
        };
    }

    /// The store of the child at `member`, whose actions the parent wraps in `Case`.
    template <class Case, class ChildState> auto scope(ChildState State::* member) const
    {
        using ChildAction = decltype(Case::action);
        return Store<ChildState, ChildAction>(m_core, &(m_state->*member),
                                              [send = m_send](ChildAction action) { send(Case{std::move(action)}); });
    }

    /// Calls `render` now and after every change while `owner` lives. A hidden widget is skipped and catches up when
    /// it is shown, so it is for its parent to show and hide it.
    void observe(QObject* owner, std::function<void(const State&)> render) const
    {
        m_core->observe(owner, [state = m_state, render = std::move(render)] { render(*state); }, false);
    }
    /// Like `observe`, also while `owner` is hidden: for windows and widgets that show themselves.
    void observeAlways(QObject* owner, std::function<void(const State&)> render) const
    {
        m_core->observe(owner, [state = m_state, render = std::move(render)] { render(*state); }, true);
    }

    void cancelEffects() const { m_core->effects().cancelAll(); }
    bool isIdle() const { return m_core->effects().isIdle(); }

private:
    template <class, class> friend class Store;

    Store(std::shared_ptr<detail::StoreCore> core, const State* state, std::function<void(Action)> send)
        : m_core(std::move(core)), m_state(state), m_send(std::move(send))
    {}

    std::shared_ptr<detail::StoreCore> m_core;
    const State* m_state;
    std::function<void(Action)> m_send;
};

template <class Feature> using StoreOf = Store<typename Feature::State, typename Feature::Action>;

} // namespace lumagrid
