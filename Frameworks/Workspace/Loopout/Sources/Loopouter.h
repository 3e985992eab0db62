#pragma once

#include <Contracts/ExporterClient.h>

/// Turns images into a GIF that loops for ever.
namespace lumagrid::Loopouter {

/// Each image at its own size, shown for `frameDelay` seconds.
Task<> write(QList<Image> images, QString destination, double frameDelay, ExportProgress progress = {});

} // namespace lumagrid::Loopouter
