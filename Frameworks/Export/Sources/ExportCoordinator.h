#pragma once

#include <Contracts/PreparedExport.h>
#include <Flow/Task.h>

namespace lumagrid {

class SessionStore;

/// An export in one call, for code that holds the session store and has no window to report to.
namespace ExportCoordinator {

using Progress = std::function<void(qint64 completed, qint64 total)>;

/// Writes the selected frames of the current session, a document's like any other's, and answers where to; nothing
/// when there is no `destination` and the user cancels the panel. The store must outlive the task.
Task<std::optional<QString>> export_(SessionStore* store, QString format, ExportSettings settings,
                                     std::optional<QString> destination, Progress progress = {});

} // namespace ExportCoordinator
} // namespace lumagrid
