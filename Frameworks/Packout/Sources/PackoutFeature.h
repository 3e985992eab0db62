#pragma once

#include <Contracts/ExportJobFeature.h>

namespace lumagrid {

/// Exports a document as its rendered pages and "document.json", and any other session as its frame files.
struct PackoutClient : ExporterClient<PackoutClient> {
    static PackoutClient liveValue();
    static Task<> writeArchive(PreparedExport prepared, ExportProgress progress);
};

using PackoutFeature = ExportJobFeature<PackoutClient>;

} // namespace lumagrid
