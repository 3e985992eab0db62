#pragma once

#include <Imaging/Image.h>
#include <Pixelkern/Netprefs.h>

#include <stop_token>
#include <utility>

namespace lumagrid {

/// A new image in the data folder that no frame names yet. It is deleted again unless it is kept, so that neither a
/// failure nor a cancellation leaves a stray.
class FrameFile {
public:
    /// A name that no file has had.
    static QString newName(Netprefs::Format format = Netprefs::Format::png);

    /// Encodes and writes, so belongs on a worker.
    FrameFile(QString path, const Image& image, const std::stop_token& stop,
              Netprefs::Format format = Netprefs::Format::png, qint64 quality = 100);
    FrameFile(FrameFile&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}
    ~FrameFile();

    void keep() { m_path.clear(); }

private:
    QString m_path;
};

/// Deletes an image that nothing refers to. Failing to do so only wastes space, and is not reported.
void discardImage(const QString& path);

} // namespace lumagrid
