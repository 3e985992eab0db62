/*
 * Pairs images with frames by index and drops the surplus: three images and one frame make one
 * page.
 */
#include "DocumentPDFPage.h"

namespace lumagrid {

QList<DocumentPDFPage> documentPages(const QList<Image>& images, const QList<CaptureFrame>& frames)
{
    QList<DocumentPDFPage> pages;
    for (qsizetype index = 0; index < std::min(images.size(), frames.size()); ++index)
        pages.append({images[index], frames[index].title, frames[index].note});
    return pages;
}

} // namespace lumagrid
