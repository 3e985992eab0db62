/*
 * Connects the GIF export to its writer, with the frame delay taken from the job's settings.
 */
#include "LoopoutFeature.h"

#include "Loopouter.h"

namespace lumagrid {

LoopoutClient LoopoutClient::liveValue()
{
    return {{[](const PreparedExport& job, const ExportProgress& progress) {
        return Loopouter::write(job.images, job.destination, job.settings.gifFrameDelay, progress);
    }}};
}

} // namespace lumagrid
