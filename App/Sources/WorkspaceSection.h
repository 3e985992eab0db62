#pragma once

#include <Storage/RawValues.h>

namespace lumagrid {

/// What the main window shows. The raw value is the title.
enum class WorkspaceSection { auto_, website, action, documents, tools, history, settings };

template <>
inline constexpr auto rawValues<WorkspaceSection> = std::array{
    "Auto Capture", "Website Capture", "Action Capture", "Documents", "Tools", "Capture History", "Settings"};

/// The key that leads to the section together with Ctrl.
inline std::optional<char> shortcut(WorkspaceSection section)
{
    return std::array<std::optional<char>, 7>{'1', '2', '3', '4', '5', std::nullopt, ','}[size_t(section)];
}

inline QString symbol(WorkspaceSection section)
{
    return std::array{
        "camera",   "globe", "cursorarrow.click.2", "doc.on.doc", "wrench.and.screwdriver", "clock.arrow.circlepath",
        "gearshape"}[size_t(section)];
}

inline bool isCapture(WorkspaceSection section)
{
    return section <= WorkspaceSection::action;
}

} // namespace lumagrid
