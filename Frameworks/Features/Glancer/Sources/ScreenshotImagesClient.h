#pragma once

#include <Flow/Dependencies.h>
#include <Flow/Task.h>

#include <QStringList>

namespace lumagrid {

/// Reads the contents of one image file when called, on any thread; empty when it cannot be read.
using ScreenshotBytes = std::function<QByteArray()>;

/// Gives the preview its images. A run may have 10,000, so none is read before it is shown.
struct ScreenshotImagesClient {
    std::function<Task<QList<ScreenshotBytes>>(QStringList paths)> load;

    static ScreenshotImagesClient liveValue();
    static ScreenshotImagesClient testValue();
};

} // namespace lumagrid
