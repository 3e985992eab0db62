#pragma once

#include "PreparedExport.h"

#include <Flow/Dependencies.h>
#include <Flow/Task.h>

namespace lumagrid {

/// Hears on the main thread how many items a writer has finished.
using ExportProgress = std::function<void(qint64 count)>;

/// The one operation of an exporter library. `Client` derives from it and adds its `liveValue`.
template <class Client> struct ExporterClient {
    /// Once it has returned, the destination holds the finished export.
    std::function<Task<>(PreparedExport, ExportProgress)> write;

    static Client testValue()
    {
        return {{[](PreparedExport, ExportProgress) -> Task<> { co_return; }}};
    }
};

} // namespace lumagrid
