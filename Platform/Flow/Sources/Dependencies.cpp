#include "Dependencies.h"

#include <algorithm>
#include <list>

namespace lumagrid {

namespace {

struct Registry {
    DependencyContext context = DependencyContext::live;
    std::list<std::pair<std::type_index, std::shared_ptr<void>>> values;
};

// Never destroyed: what it holds must go while the application still exists, through `resetDependencies`.
Registry& registry()
{
    static auto* instance = new Registry;
    return *instance;
}

} // namespace

void resetDependencies(DependencyContext context)
{
    // One at a time, the newest first: a destructor may ask for another dependency.
    auto& values = registry().values;
    while (!values.empty()) {
        const auto value = std::move(values.back().second);
        values.pop_back();
    }
    registry().context = context;
}

DependencyContext detail::dependencyContext()
{
    return registry().context;
}

std::shared_ptr<void>& detail::dependencySlot(std::type_index type)
{
    auto& values = registry().values;
    const auto found = std::find_if(values.begin(), values.end(), [&](auto& entry) { return entry.first == type; });
    if (found != values.end())
        return found->second;
    // An empty slot is that of a dependency being made, which must not outlive what it asks for meanwhile.
    const auto asker =
        std::find_if(values.rbegin(), values.rend(), [](auto& entry) { return bool(entry.second); }).base();
    return values.emplace(asker, type, nullptr)->second;
}

} // namespace lumagrid
