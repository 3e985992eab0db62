#pragma once

#include <memory>
#include <typeindex>

namespace lumagrid {

enum class DependencyContext { live, test };

/// Forgets every dependency; they are made anew, in the given form, when next asked for.
void resetDependencies(DependencyContext context);

namespace detail {
DependencyContext dependencyContext();
std::shared_ptr<void>& dependencySlot(std::type_index type);

template <class T> std::shared_ptr<T> shareDependency(auto value)
{
    if constexpr (std::is_same_v<decltype(value), T>)
        return std::make_shared<T>(std::move(value));
    else
        return value;
}
} // namespace detail

/// The process's one `T`, made on first use by `T::liveValue()`, or under test by `T::testValue()` if there is one.
/// Both return a `T`, or a `std::shared_ptr<T>` when `T` is an interface. Main thread only.
template <class T> T& dependency()
{
    auto& slot = detail::dependencySlot(typeid(T));
    if constexpr (requires { T::testValue(); }) {
        if (!slot && detail::dependencyContext() == DependencyContext::test)
            slot = detail::shareDependency<T>(T::testValue());
    }
    if (!slot)
        slot = detail::shareDependency<T>(T::liveValue());
    return *static_cast<T*>(slot.get());
}

/// Puts a new `Implementation` in the place of the interface `T`.
template <class T, class Implementation, class... Arguments> Implementation& useDependency(Arguments&&... arguments)
{
    const auto value = std::make_shared<Implementation>(std::forward<Arguments>(arguments)...);
    detail::dependencySlot(typeid(T)) = std::shared_ptr<T>(value);
    return *value;
}

} // namespace lumagrid
