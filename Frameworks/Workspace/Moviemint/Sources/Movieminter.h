#pragma once

#include <Contracts/ExporterClient.h>

/// Turns images into an H.264 video.
namespace lumagrid::Movieminter {

/// One frame for each image, all of the first one's size as far as 1920 x 1080 allows. `quality` is "Low", "Medium" or
/// anything else for the best.
Task<> video(QList<Image> images, QString destination, qint64 fps, QString quality, ExportProgress progress = {});

} // namespace lumagrid::Movieminter
