#pragma once

#include <Contracts/WorkspaceSnapshot.h>
#include <Settings/PermissionsFeature.h>

namespace lumagrid {

/// A start that is held back until the permissions that it needs are there.
enum class PendingCapture { autoSource, autoArea, autoStart, actionSource, actionStart };

inline std::set<Permission> required(PendingCapture capture, const WorkspaceSnapshot& workspace)
{
    const bool clicks = capture == PendingCapture::actionSource || capture == PendingCapture::actionStart;
    if (clicks || workspace.tickshutter.pressesKey())
        return {Permission::screenRecording, Permission::accessibility};
    return {Permission::screenRecording};
}

} // namespace lumagrid
