#pragma once

#include <Flow/Dependencies.h>
#include <Flow/Task.h>
#include <Pixelkern/Netprefs.h>

#include <QUrl>

namespace lumagrid {

/// Renders and saves the preview of one address. A preview is the bytes of a lossless image file.
struct WebsitePreviewClient {
    std::function<Task<QByteArray>(QUrl, Netprefs)> render;
    /// Asks for a file, and writes the preview there in the format of the options.
    std::function<Task<>(QByteArray, Netprefs)> save;

    static WebsitePreviewClient liveValue();
    static WebsitePreviewClient testValue();
};

} // namespace lumagrid
