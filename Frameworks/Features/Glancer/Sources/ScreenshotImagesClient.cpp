#include "ScreenshotImagesClient.h"

#include <Storage/Files.h>

namespace lumagrid {

static QByteArray contentsOf(const QString& path)
try {
    return readFile(path);
} catch (const std::exception&) {
    return {};
}

ScreenshotImagesClient ScreenshotImagesClient::liveValue()
{
    return {[](const QStringList& paths) {
        QList<ScreenshotBytes> images;
        for (const QString& path : paths)
            images.append([path] { return contentsOf(path); });
        return ready(images);
    }};
}

ScreenshotImagesClient ScreenshotImagesClient::testValue()
{
    return {[](const QStringList&) { return ready(QList<ScreenshotBytes>()); }};
}

} // namespace lumagrid
