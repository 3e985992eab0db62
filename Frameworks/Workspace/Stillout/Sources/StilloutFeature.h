#pragma once

#include <Contracts/ExportJobFeature.h>

namespace lumagrid {

/// Exports the images as a folder of files, named after the pages when they are a document's.
struct StilloutClient : ExporterClient<StilloutClient> {
    static StilloutClient liveValue();
};

using StilloutFeature = ExportJobFeature<StilloutClient>;

} // namespace lumagrid
