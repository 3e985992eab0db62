/*
 * Connects the MP4 export to its writer, with the frame rate and quality taken from the job's
 * settings.
 */
#include "MoviemintFeature.h"

#include "Movieminter.h"

namespace lumagrid {

MoviemintClient MoviemintClient::liveValue()
{
    return {{[](const PreparedExport& job, const ExportProgress& progress) {
        return Movieminter::video(job.images, job.destination, job.settings.fps, job.settings.videoQuality, progress);
    }}};
}

} // namespace lumagrid
