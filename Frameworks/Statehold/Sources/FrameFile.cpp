#include "FrameFile.h"

#include <Lensbase/ImageEncoding.h>
#include <Storage/Files.h>
#include <Storage/Identifier.h>

namespace lumagrid {

FrameFile::FrameFile(const QString& root, const Image& image, const std::stop_token& stop, Netprefs::Format format,
                     qint64 quality)
    : m_name(uuidText(QUuid::createUuid()) + std::array{".jpg", ".png", ".webp"}[size_t(format)]),
      m_path(root + '/' + m_name)
{
    writeFile(m_path, ImageEncoding::encode(image, format, quality, PngEffort::fast, stop));
}

FrameFile::~FrameFile()
{
    discardImage(m_path);
}

void discardImage(const QString& path)
{
    try {
        if (!path.isEmpty())
            removeFile(path);
    } catch (const Error&) {
    }
}

} // namespace lumagrid
