#pragma once

#include <Contracts/ExportJobFeature.h>

namespace lumagrid {

/// Exports a document as a guide PDF, and any other session as a searchable one.
struct PaperoutClient : ExporterClient<PaperoutClient> {
    static PaperoutClient liveValue();
};

using PaperoutFeature = ExportJobFeature<PaperoutClient>;

} // namespace lumagrid
