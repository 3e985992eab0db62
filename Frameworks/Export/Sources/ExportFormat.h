#pragma once

#include <Pixelkern/CaptureSession.h>

/// The names by which an export is asked for, compared exactly.
namespace lumagrid::ExportFormat {

inline constexpr const char* png = "PNG";
inline constexpr const char* jpg = "JPG";
inline constexpr const char* webP = "WebP";
inline constexpr const char* gif = "GIF";
inline constexpr const char* mp4 = "MP4";
inline constexpr const char* pdf = "PDF";
inline constexpr const char* zip = "ZIP";

inline constexpr const char* unsupported = "Unsupported export format.";

/// Whether the export is a folder of images instead of one file.
inline bool isImages(const QString& format)
{
    return format == png || format == jpg || format == webP;
}

/// Whether the export holds the frames' files as they were captured, without any edit.
inline bool takesOriginals(const QString& format, const CaptureSession& session)
{
    return format == zip && session.isDocument != true;
}

} // namespace lumagrid::ExportFormat
