#include "Image.h"

#include <Storage/Error.h>

#include <QFileInfo>
#include <QImageReader>

namespace lumagrid {

Image::Image(QImage pixels) : Image(pixels.size(), [pixels] { return pixels; }) {}

Image::Image(QSize size, std::function<QImage()> render)
    : m_size(size), m_render(std::make_shared<const std::function<QImage()>>(std::move(render)))
{}

std::optional<Image> Image::fromFile(const QString& path)
{
    const QSize size = QImageReader(path).size();
    if (size.isEmpty())
        return std::nullopt;
    Image image(size, [path] {
        QImage pixels = QImageReader(path).read();
        if (pixels.isNull())
            throw Error(QString("Could not read the image “%1”.").arg(QFileInfo(path).fileName()));
        return pixels;
    });
    image.m_path = path;
    return image;
}

QImage Image::pixels() const
{
    return m_render ? (*m_render)() : QImage();
}

} // namespace lumagrid
