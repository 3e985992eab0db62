#pragma once

#include "OneOf.h"
#include "Task.h"

#include <any>
#include <map>
#include <string>
#include <typeinfo>

namespace lumagrid {

namespace detail {

using AnySend = std::function<void(std::any)>;

/// Where an effect runs: whom it sends to, and which feature instance its cancellation identifiers belong to.
struct EffectContext {
    AnySend send;
    std::string path;
    std::multimap<std::string, TaskHandle>* cancellables;
};

/// An effect without its action type, which keeps the combinators out of every feature's compilation.
using AnyEffect = std::function<Task<>(EffectContext)>;

AnyEffect runEffect(std::function<Task<>(AnySend)> body);
AnyEffect sendEffect(std::any action);
AnyEffect mergeEffects(AnyEffect first, AnyEffect second);
AnyEffect concatenateEffects(AnyEffect first, AnyEffect second);
AnyEffect mapEffect(AnyEffect effect, std::function<std::any(std::any)> wrap, std::string step);
AnyEffect cancellableEffect(AnyEffect effect, std::string id);
AnyEffect cancelEffect(std::string id);

template <class Id> std::string cancellationKey(Id id)
{
    return typeid(Id).name() + std::to_string(static_cast<int>(id));
}

} // namespace detail

/// Sends actions from a running effect. Once the effect is cancelled or over, they are dropped.
template <class Action> class Send {
public:
    explicit Send(detail::AnySend send) : m_send(std::move(send)) {}
    void operator()(Action action) const { m_send(std::move(action)); }

private:
    detail::AnySend m_send;
};

/// What a reducer wants done after it has changed the state. `{}` is no effect.
template <class Action> class [[nodiscard]] Effect {
public:
    Effect() = default;
    explicit Effect(detail::AnyEffect body) : m_body(std::move(body)) {}

    /// The effect of one case of `Action` is an effect of `Action`.
    template <class Case>
        requires(!std::is_same_v<Case, Action> && std::is_convertible_v<Case, Action>)
    Effect(const Effect<Case>& other)
        : m_body(detail::mapEffect(
              other.body(), [](std::any action) -> std::any { return Action(std::any_cast<Case>(std::move(action))); },
              {}))
    {}

    /// Sends `action` as soon as the current one has been handled.
    static Effect send(Action action) { return Effect(detail::sendEffect(std::move(action))); }

    /// Runs a coroutine, whose captures live as long as it does.
    static Effect run(std::function<Task<>(Send<Action>)> body)
    {
        return Effect(detail::runEffect(
            [body = std::move(body)](detail::AnySend send) { return body(Send<Action>(std::move(send))); }));
    }

    /// Calls a plain function that sends nothing.
    static Effect perform(std::function<void()> work)
    {
        return run([work = std::move(work)](Send<Action>) -> Task<> { co_return work(); });
    }

    /// Cancels what this feature instance runs under `id`, a value of its `enum class CancelID`.
    static Effect cancel(auto id) { return Effect(detail::cancelEffect(detail::cancellationKey(id))); }

    /// Runs under `id`, first cancelling whatever is still in flight under it.
    Effect cancellable(auto id) const { return Effect(detail::cancellableEffect(m_body, detail::cancellationKey(id))); }

    /// Both effects side by side.
    Effect with(const Effect& other) const { return Effect(detail::mergeEffects(m_body, other.m_body)); }
    /// `next` once this effect has ended.
    Effect then(const Effect& next) const { return Effect(detail::concatenateEffects(m_body, next.m_body)); }
    Effect then(Action action) const { return then(send(std::move(action))); }

    /// A child's effect as its parent sees it: each action wrapped in `Case`, a struct whose one member is `action`.
    template <class Case> Effect<Case> as() const
    {
        const auto wrap = [](std::any action) -> std::any { return Case{std::any_cast<Action>(std::move(action))}; };
        return Effect<Case>(detail::mapEffect(m_body, wrap, typeid(Case).name()));
    }

    const detail::AnyEffect& body() const { return m_body; }

private:
    detail::AnyEffect m_body;
};

/// The action by which a view writes fields of the state.
template <class State> struct Binding {
    std::function<void(State&)> apply;
};

/// Hands an action to the overload of `reducer.reduce` for its case; a case without one does not compile.
template <class Reducer, class State, class... Cases>
Effect<OneOf<Cases...>> dispatch(const Reducer& reducer, State& state, const OneOf<Cases...>& action)
{
    using Result = Effect<OneOf<Cases...>>;
    return action.template visit<Result>([&](const auto& one) -> Result { return reducer.reduce(state, one); });
}

} // namespace lumagrid
