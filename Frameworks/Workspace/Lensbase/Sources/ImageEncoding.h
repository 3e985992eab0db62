#pragma once

#include <Imaging/Image.h>
#include <Imaging/Png.h>
#include <Pixelkern/Netprefs.h>

#include <chrono>
#include <stop_token>

/// Turns an image into the bytes of a file. It blocks, so it belongs on a worker.
namespace lumagrid::ImageEncoding {

/// The WebP encoder, looked for anew on every call.
std::optional<QString> webPExecutable();
bool supportsWebP();

/// `quality` is kept within 1 to 100 and means nothing to PNG. A `stop` request ends the wait for the WebP encoder with
/// `CancellationError`. An image that fails to render throws its own error.
QByteArray encode(const Image& image, Netprefs::Format format, qint64 quality, PngEffort effort = PngEffort::compact,
                  const std::stop_token& stop = {});

/// The external program that writes WebP.
struct WebPEncoder {
    QString executable;
    std::chrono::milliseconds timeLimit = std::chrono::minutes(2);

    QByteArray encode(const QImage& pixels, int quality, const std::stop_token& stop = {}) const;
};

} // namespace lumagrid::ImageEncoding
