/*
 * Builds effects as nested functions that do nothing until called with a context. The context
 * travels inwards: each mapping extends its path and wraps its send function, so actions travel
 * back outwards through the same layers. Cancellable effects share the context's multimap of task
 * handles, keyed by path and identifier. An empty function stands for no effect, and the
 * combinators pass it through or skip it.
 */
#include "Effect.h"

#include <QScopeGuard>

namespace lumagrid::detail {

// An effect is a function that outlives its calls: whoever calls one holds it in a coroutine frame.

namespace {

void cancelInFlight(const EffectContext& context, const std::string& id)
{
    // Only asks the tasks to stop; runRegistered erases each entry when its own task ends.
    for (auto [entry, end] = context.cancellables->equal_range(context.path + id); entry != end; ++entry)
        entry->second.cancel();
}

Task<> runRegistered(AnyEffect effect, EffectContext context, std::string id)
{
    // A cancelled predecessor may still be registered under this key while it unwinds, hence a
    // multimap and erasure by iterator, which spares the other entries.
    const auto entry = context.cancellables->emplace(context.path + id, TaskHandle::current());
    const auto unregister = qScopeGuard([&] { context.cancellables->erase(entry); });
    co_await effect(context);
}

} // namespace

AnyEffect runEffect(std::function<Task<>(AnySend)> body)
{
    return [body = std::move(body)](EffectContext context) -> Task<> {
        try {
            // The handle is that of the task running this effect, so a callback that outlives it
            // can still ask whether its action is wanted.
            co_await body([send = context.send, task = TaskHandle::current()](std::any action) {
                if (task.isWanted())
                    send(std::move(action));
            });
        } catch (const std::exception& error) {
            // CancellationError is no std::exception and passes through to end the task.
            qWarning("An effect failed: %s", error.what());
        }
    };
}

AnyEffect sendEffect(std::any action)
{
    return runEffect([action = std::move(action)](AnySend send) -> Task<> { co_return send(action); });
}

AnyEffect mergeEffects(AnyEffect first, AnyEffect second)
{
    if (!first || !second)
        return first ? first : second;
    return [first = std::move(first), second = std::move(second)](const EffectContext& context) {
        std::vector<Task<>> both;
        both.push_back(first(context));
        both.push_back(second(context));
        return whenAll(std::move(both));
    };
}

AnyEffect concatenateEffects(AnyEffect first, AnyEffect second)
{
    if (!first || !second)
        return first ? first : second;
    return [first = std::move(first), second = std::move(second)](EffectContext context) -> Task<> {
        co_await first(context);
        // The first effect may return normally although cancelled meanwhile; the second must not
        // start then.
        checkCancellation();
        co_await second(context);
    };
}

AnyEffect mapEffect(AnyEffect effect, std::function<std::any(std::any)> wrap, std::string step)
{
    if (!effect)
        return {};
    return [effect = std::move(effect), wrap = std::move(wrap), step = std::move(step)](EffectContext context) {
        // An outer mapping adds its step before an inner one: steps A, then B, with identifier X0
        // give the key ABX0. The same identifier in another feature thus stays separate.
        context.path += step;
        context.send = [send = std::move(context.send), wrap](std::any action) { send(wrap(std::move(action))); };
        return effect(std::move(context));
    };
}

AnyEffect cancellableEffect(AnyEffect effect, std::string id)
{
    // Without an effect to run, whatever is in flight under the identifier is still cancelled.
    if (!effect)
        return cancelEffect(std::move(id));
    return [effect = std::move(effect), id = std::move(id)](EffectContext context) -> Task<> {
        // Must come before the new task registers, or it would cancel itself.
        cancelInFlight(context, id);
        // A task of its own, so that cancelling it spares what it is merged or concatenated with.
        std::vector<Task<>> own;
        own.push_back(runRegistered(effect, context, id));
        co_await whenAll(std::move(own));
    };
}

AnyEffect cancelEffect(std::string id)
{
    return [id = std::move(id)](EffectContext context) -> Task<> { co_return cancelInFlight(context, id); };
}

} // namespace lumagrid::detail
