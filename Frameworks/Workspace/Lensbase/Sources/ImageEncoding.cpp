/*
 * Checks an image and encodes it, PNG and JPEG through library calls and WebP through an external
 * program. The WebP path writes a temporary PNG, runs the encoder on it and reads the result back,
 * polling meanwhile so that a stop request or the time limit can end the process. Failures surface
 * as exceptions.
 */
#include "ImageEncoding.h"

#include <Flow/Fiber.h>
#include <Imaging/Jpeg.h>
#include <Pixelkern/CaptureError.h>
#include <Storage/Files.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

namespace lumagrid::ImageEncoding {

// Tries fixed paths in order and ignores PATH, so an encoder installed elsewhere is not found.
std::optional<QString> webPExecutable()
{
    for (const char* path : {"/opt/homebrew/bin/cwebp", "/usr/local/bin/cwebp", "/usr/bin/cwebp"})
        if (const QFileInfo file(path); file.isFile() && file.isExecutable())
            return path;
    return std::nullopt;
}

bool supportsWebP()
{
    return webPExecutable().has_value();
}

QByteArray encode(const Image& image, Netprefs::Format format, qint64 quality, PngEffort effort,
                  const std::stop_token& stop)
{
    // Comes before the call to pixels(), so an oversized image is refused without asking for them.
    if (image.size().isEmpty() || image.pixelCount() > Image::pixelLimit)
        throw CaptureError::invalid("Image exceeds the safe 64-million-pixel import limit.");
    QImage pixels = image.pixels();
    if (pixels.isNull())
        throw CaptureError::invalid("Could not read image pixels.");
    // Clamped while still 64 bits wide: 5,000,000,000 becomes 100 instead of wrapping in the
    // conversion to int.
    const int level = int(std::clamp<qint64>(quality, 1, 100));

    if (format == Netprefs::Format::webp) {
        const auto executable = webPExecutable();
        if (!executable)
            throw CaptureError::invalid("WebP requires the libwebp cwebp encoder. Install libwebp or choose PNG/JPEG.");
        return WebPEncoder{*executable}.encode(pixels, level, stop);
    }
    QByteArray bytes =
        format == Netprefs::Format::jpeg ? encodeJPEG(pixels, level) : encodePNG(std::move(pixels), effort);
    if (bytes.isEmpty())
        throw CaptureError::invalid("Image encoding failed.");
    return bytes;
}

QByteArray WebPEncoder::encode(const QImage& pixels, int quality, const std::stop_token& stop) const
{
    const TemporaryFolder folder;
    const QString source = folder.filePath("source.png"), result = folder.filePath("result.webp");
    // Only an intermediate file, and PNG is lossless, so low effort costs no quality.
    const QByteArray png = encodePNG(pixels, PngEffort::fast);
    if (png.isEmpty())
        throw CaptureError::invalid("Could not prepare WebP source.");
    writeFile(source, png);

    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(executable, {"-quiet", "-q", QString::number(quality), source, "-o", result});
    if (!process.waitForStarted())
        throw Error(QString("Could not start the WebP encoder: %1.").arg(process.errorString()));

    const QDeadlineTimer deadline(timeLimit);
    // Wakes at least every 50 ms to look for a stop or the deadline. After a kill the loop goes on
    // until the process has really ended.
    while (process.state() != QProcess::NotRunning) {
        if (stop.stop_requested() || deadline.hasExpired())
            process.kill();
        process.waitForFinished(50);
    }
    // Must precede the exit check, since a killed process would otherwise be reported as an
    // encoder failure. That is how an expired deadline does surface.
    if (stop.stop_requested())
        throw CancellationError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw CaptureError::invalid("WebP encoder failed.");
    return readFile(result);
}

} // namespace lumagrid::ImageEncoding
