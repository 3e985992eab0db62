#include "FrameFile.h"

#include <Lensbase/ImageEncoding.h>
#include <Storage/Files.h>
#include <Storage/Identifier.h>

namespace lumagrid {

QString FrameFile::newName(Netprefs::Format format)
{
    return uuidText(QUuid::createUuid()) + '.' + fileExtension(format);
}

FrameFile::FrameFile(QString path, const Image& image, const std::stop_token& stop, Netprefs::Format format,
                     qint64 quality)
    : m_path(std::move(path))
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
