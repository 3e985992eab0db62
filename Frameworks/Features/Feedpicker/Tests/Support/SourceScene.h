#pragma once

#include <Flow/Shared.h>
#include <Pixelkern/CaptureError.h>
#include <StateholdTestSupport/CommandLog.h>

namespace lumagrid {

/// Displays and windows for the workspace client to list, and the commands that reach it.
struct SourceScene : CommandLog {
    QList<CaptureSourceItem> displays{{1, "Left"}, {2, "Right"}};
    QList<CaptureSourceItem> windows{{10, "Mail — Inbox"}, {11, "Reader — Novel"}};
    QString failure;
    Shared<WorkspaceSnapshot> workspace{WorkspaceSnapshot()};

    SourceScene()
    {
        // Like the engine, it puts the first of a list in place of a choice that is gone.
        dependency<WorkspaceClient>().refreshSources = [this](CaptureSourceState source) {
            if (!failure.isEmpty())
                throw CaptureError::invalid(failure);
            source.displays = displays;
            source.windows = windows;
            if (!std::ranges::count(displays, source.displayID, &CaptureSourceItem::id))
                source.displayID = displays.value(0).id;
            if (!std::ranges::count(windows, source.windowID, &CaptureSourceItem::id))
                source.windowID = windows.value(0).id;
            return ready(source);
        };
    }

    const CaptureSourceState& source() const { return workspace->source; }
};

} // namespace lumagrid
