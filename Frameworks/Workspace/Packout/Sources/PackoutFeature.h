#pragma once

#include <Contracts/ExportJobFeature.h>

namespace lumagrid {

/// Exports a document as its rendered pages and "document.json", and any other session as its frame files.
struct PackoutClient : ExporterClient<PackoutClient> {
    static PackoutClient liveValue();
    static Task<> writeArchive(PreparedExport prepared, ExportProgress progress);
    /// The archive of a document. Its pages are named after `titles`, or numbered when there are none.
    static Task<> writePages(PreparedExport job, std::optional<QStringList> titles, ExportProgress progress);
};

using PackoutFeature = ExportJobFeature<PackoutClient>;

} // namespace lumagrid
