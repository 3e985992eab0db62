/*
 * Supplies the live client, which captures a page in a new browser and encodes it as PNG or saves
 * such a preview in the chosen format, and a test client that does neither.
 */
#include "WebsitePreviewClient.h"

#include <Desktop/Desktop.h>
#include <Flow/Background.h>
#include <Lensbase/ImageEncoding.h>
#include <Lensbase/WebCapture.h>
#include <Pixelkern/CaptureError.h>
#include <Storage/Files.h>

namespace lumagrid {

// Parameters are taken by value because the coroutine still needs them after it suspends. A thrown
// error reaches the reducer, which turns it into Failed.
static Task<QByteArray> renderPreview(QUrl url, Netprefs options)
{
    const Image image = (co_await WebCapture::captureInNewBrowser(url, options)).image;
    const QByteArray data = co_await background([image] { return encodePNG(image.pixels(), PngEffort::fast); });
    if (data.isEmpty())
        throw CaptureError::invalid("Preview image could not be decoded.");
    co_return data;
}

static Task<> savePreview(QByteArray data, Netprefs options)
{
    // Decoded before the dialog opens, so nobody picks a file for data that cannot be saved.
    const auto image = Image::fromBytes(data);
    if (!image)
        throw CaptureError::invalid("Preview image is unavailable.");
    const auto path =
        co_await dependency<Desktop>().chooseSaveFile({.name = "preview." + fileExtension(options.format)});
    // Without a chosen path nothing is written, and that is no error.
    if (path)
        co_await background([=] {
            writeFile(*path, ImageEncoding::encode(*image, options.format, options.quality),
                      ReplacementFile::Leftover::listed);
        });
}

WebsitePreviewClient WebsitePreviewClient::liveValue()
{
    return {renderPreview, savePreview};
}

WebsitePreviewClient WebsitePreviewClient::testValue()
{
    return {[](QUrl, Netprefs) { return ready(QByteArray()); }, [](QByteArray, Netprefs) -> Task<> { co_return; }};
}

} // namespace lumagrid
