/*
 * Supplies the live exporter, which runs a prepared job through `Stillouter::write` and passes the
 * page titles on only when the session is a document.
 */
#include "StilloutFeature.h"

#include "Stillouter.h"

namespace lumagrid {

StilloutClient StilloutClient::liveValue()
{
    return {{[](const PreparedExport& job, const ExportProgress& progress) {
        const auto names =
            job.session.isDocument == true ? std::optional(Stillouter::titles(job.frames)) : std::nullopt;
        return Stillouter::write(job.images, job.destination, info(job.format).image, job.settings.quality, names,
                                 progress);
    }}};
}

} // namespace lumagrid
