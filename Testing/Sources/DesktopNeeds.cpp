/*
 * Keeps the needs by fixture name in a map made on first use, because fixtures register during
 * static initialisation, whose order across source files is not fixed. A later registration
 * replaces an earlier one.
 */
#include "DesktopNeeds.h"

#include <map>
#include <string>

namespace lumagrid {

namespace {

std::map<std::string, DesktopNeeds, std::less<>>& registry()
{
    static std::map<std::string, DesktopNeeds, std::less<>> needs;
    return needs;
}

} // namespace

bool registerDesktopNeeds(const char* fixture, DesktopNeeds needs)
{
    registry().insert_or_assign(fixture, needs);
    return true;
}

DesktopNeeds desktopNeedsOf(std::string_view fixture)
{
    const auto found = registry().find(fixture);
    return found == registry().end() ? DesktopNeeds() : found->second;
}

} // namespace lumagrid
