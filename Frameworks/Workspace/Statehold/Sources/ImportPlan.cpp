#include "ImportPlan.h"

#include <Media/PDFReader.h>
#include <Pixelkern/CaptureError.h>

#include <QFileInfo>

#include <cmath>

namespace lumagrid {

namespace {

constexpr double longestPageSide = 2400;
constexpr double largestPageScale = 3;

/// What `work` answers; whatever goes wrong in it is put as `refusal`.
auto orRefuse(const QString& refusal, const auto& work)
{
    try {
        return work();
    } catch (const std::exception&) {
        throw CaptureError::invalid(refusal);
    }
}

QSize renderedSize(QSizeF page)
{
    if (!std::isfinite(page.width()) || !std::isfinite(page.height()) || page.isEmpty())
        throw CaptureError::invalid("PDF page has invalid dimensions.");
    const double scale = std::min(longestPageSide / std::max(page.width(), page.height()), largestPageScale);
    return (page * scale).toSize().expandedTo({1, 1});
}

void addPDF(QList<ImportPlan::Page>& pages, const QFileInfo& file)
{
    const QString refusal = "Cannot read locked or invalid PDF: " + file.fileName();
    const PDFReader pdf = orRefuse(refusal, [&] { return PDFReader::fromFile(file.filePath()); });
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const auto points = pdf.pageSize(page);
        if (!points)
            continue;
        const QSize size = renderedSize(*points);
        const Image image(size, [=] { return orRefuse(refusal, [&] { return pdf.render(page, size); }); });
        pages.append({image, file.completeBaseName() + " · " + QString::number(page + 1), file.fileName()});
    }
}

void addImage(QList<ImportPlan::Page>& pages, const QFileInfo& file)
{
    const QString refusal = "Cannot read image: " + file.fileName();
    const auto stored = Image::fromFile(file.filePath());
    if (!stored)
        throw CaptureError::invalid(refusal);
    const Image image(stored->size(), [=] { return orRefuse(refusal, [&] { return stored->pixels(); }); });
    pages.append({image, file.completeBaseName(), file.fileName()});
}

} // namespace

ImportPlan ImportPlan::of(const QStringList& files)
{
    ImportPlan plan;
    try {
        for (const QString& path : files) {
            const QFileInfo file(path);
            (file.suffix().toLower() == "pdf" ? addPDF : addImage)(plan.pages, file);
        }
    } catch (const CaptureError& error) {
        plan.failure = error.what();
    }
    return plan;
}

} // namespace lumagrid
