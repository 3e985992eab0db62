#pragma once

#include <Contracts/WorkspaceSnapshot.h>
#include <Flow/Dependencies.h>
#include <Flow/Task.h>

namespace lumagrid {

/// How a document reaches files and the clipboard.
struct DocumentFiles {
    /// None when the user cancels.
    std::function<Task<QStringList>()> chooseImages;
    /// A page that cannot be rendered leaves the clipboard as it was.
    std::function<Task<>(WorkspaceSnapshot, CaptureFrame)> copyPage;

    static DocumentFiles liveValue();
    static DocumentFiles testValue();
};

} // namespace lumagrid
