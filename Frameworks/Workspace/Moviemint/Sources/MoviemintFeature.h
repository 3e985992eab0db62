#pragma once

#include <Contracts/ExportJobFeature.h>

namespace lumagrid {

/// Exports the images as an MP4 video.
struct MoviemintClient : ExporterClient<MoviemintClient> {
    static MoviemintClient liveValue();
};

using MoviemintFeature = ExportJobFeature<MoviemintClient>;

} // namespace lumagrid
