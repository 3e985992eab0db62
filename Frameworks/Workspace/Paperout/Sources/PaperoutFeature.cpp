/*
 * Picks the writer for a prepared job: the images of a document are first joined with the titles
 * and notes of their frames, while other sessions pass on their images alone.
 */
#include "PaperoutFeature.h"

#include "DocumentPDFWriter.h"
#include "Paperouter.h"

namespace lumagrid {

PaperoutClient PaperoutClient::liveValue()
{
    return {{[](const PreparedExport& job, const ExportProgress& progress) {
        const PaperoutOptions& options = job.settings.pdfOptions;
        if (job.session.isDocument == true)
            return DocumentPDFWriter::write(documentPages(job.images, job.frames), job.destination, options,
                                            job.session.name, progress);
        return Paperouter::write(job.images, job.destination, options, job.session.name, progress);
    }}};
}

} // namespace lumagrid
