#pragma once

#include <Pixelkern/CaptureSession.h>
#include <Pixelkern/Netprefs.h>

namespace lumagrid {

/// What an export is written as, in the order in which the export menu offers them.
enum class ExportFormat { png, jpg, pdf, zip, mp4, gif, webP };

/// The job of the export feature that writes a format.
enum class ExportJobKind { images, gif, mp4, pdf, zip };

/// What the frames become before a writer gets them.
enum class ExportRendering {
    /// Each frame with its marks, crop and, when asked, its title and description.
    frames,
    /// Each frame as a page of a guide lays it out.
    guidePages,
    /// A capture's frame files as they were taken; a document's pages as `frames`.
    originals,
};

/// One row of `exportFormats`.
struct ExportFormatInfo {
    ExportFormat format;
    /// As the window, the status line and a command line name it, compared exactly.
    const char* name;
    ExportJobKind job;
    /// Of the one file written; null for a folder of images.
    const char* extension;
    ExportRendering rendering;
    /// The file format of each image of a folder.
    Netprefs::Format image;
    /// How the editor's menu offers it for a document; null where it does not.
    const char* pageOffer;
};

/// Everything that the program does differently by format, a row for each in the order of `ExportFormat`.
inline constexpr ExportFormatInfo exportFormats[] = {
    {ExportFormat::png, "PNG", ExportJobKind::images, nullptr, ExportRendering::frames, Netprefs::Format::png,
     "PNG pages"},
    {ExportFormat::jpg, "JPG", ExportJobKind::images, nullptr, ExportRendering::frames, Netprefs::Format::jpeg,
     "JPG pages"},
    {ExportFormat::pdf, "PDF", ExportJobKind::pdf, "pdf", ExportRendering::guidePages, Netprefs::Format::png,
     "PDF document"},
    {ExportFormat::zip, "ZIP", ExportJobKind::zip, "zip", ExportRendering::originals, Netprefs::Format::png,
     "ZIP package"},
    {ExportFormat::mp4, "MP4", ExportJobKind::mp4, "mp4", ExportRendering::frames, Netprefs::Format::png, nullptr},
    {ExportFormat::gif, "GIF", ExportJobKind::gif, "gif", ExportRendering::frames, Netprefs::Format::png, nullptr},
    {ExportFormat::webP, "WebP", ExportJobKind::images, nullptr, ExportRendering::frames, Netprefs::Format::webp,
     "WebP pages"},
};

static_assert([] {
    for (size_t index = 0; index < std::size(exportFormats); ++index)
        if (size_t(exportFormats[index].format) != index)
            return false;
    return true;
}());

template <>
inline constexpr auto rawValues<ExportFormat> = [] {
    std::array<const char*, std::size(exportFormats)> names{};
    for (const ExportFormatInfo& row : exportFormats)
        names[size_t(row.format)] = row.name;
    return names;
}();

constexpr const ExportFormatInfo& info(ExportFormat format)
{
    return exportFormats[size_t(format)];
}

/// Whether the export holds the frames' files as they were captured, without any edit.
inline bool takesOriginals(ExportFormat format, const CaptureSession& session)
{
    return info(format).rendering == ExportRendering::originals && session.isDocument != true;
}

} // namespace lumagrid
