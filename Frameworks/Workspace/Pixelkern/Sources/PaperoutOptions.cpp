/*
 * Supplies the capture preset, the summary line and the JPEG quality of a PDF export.
 */
#include "PaperoutOptions.h"

namespace lumagrid {

PaperoutOptions PaperoutOptions::capture()
{
    return {.paper = Paper::image, .landscape = false, .cover = false, .pageNumbers = false, .stepNumbers = false};
}

QString PaperoutOptions::summary(qint64 steps) const
{
    return QString("%1 %2 · %3 · %4")
        .arg(QString::number(steps), steps == 1 ? "step" : "steps", rawValue(paper),
             landscape ? "Landscape" : "Portrait");
}

int jpegQuality(PaperoutOptions::ImageQuality quality)
{
    // Indexed by enumerator, so balanced, the second one, gives 80.
    return std::array{95, 80, 55}[size_t(quality)];
}

} // namespace lumagrid
