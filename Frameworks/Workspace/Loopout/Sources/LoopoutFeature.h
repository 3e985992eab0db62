#pragma once

#include <Contracts/ExportJobFeature.h>

namespace lumagrid {

/// Exports the images as an animated GIF.
struct LoopoutClient : ExporterClient<LoopoutClient> {
    static LoopoutClient liveValue();
};

using LoopoutFeature = ExportJobFeature<LoopoutClient>;

} // namespace lumagrid
