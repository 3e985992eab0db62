/*
 * Makes picture handles whose size comes from the header at once and whose pixels are fetched only
 * on request. Both factories go through `encodedImage`, which measures the header and wraps
 * `decode` in a function that `pixels` later calls. That function decodes afresh at each call and
 * throws when the result lacks the promised size, so `uprightSize` and `decode` must agree on
 * orientation.
 */
#include "Image.h"

#include "Bitmap.h"
#include "Jpeg.h"
#include "Png.h"
#include "PngFormat.h"

#include <Storage/Files.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace lumagrid {

namespace {

QSize uprightSize(QIODevice& device)
{
    if (!device.open(QIODevice::ReadOnly))
        return {};
    if (const auto size = pngSize(device.peek(32)))
        return *size;
    const QImageReader reader(&device);
    const QSize size = reader.size();
    // A turn by 270 degrees includes this flag too, so a stored 4000x3000 becomes 3000x4000 for
    // either quarter turn.
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? size.transposed() : size;
}

QImage upright(QImage pixels, QImageIOHandler::Transformations orientation)
{
    // Mirroring comes before the turn: 270 degrees is expressed as mirror, flip and 90 together.
    pixels.mirror(orientation.testFlag(QImageIOHandler::TransformationMirror),
                  orientation.testFlag(QImageIOHandler::TransformationFlip));
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        return pixels.transformed(QTransform().rotate(90));
    return pixels;
}

/// Qt's readers of these formats fill in what is missing and report success.
bool isCutShort(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "bmp")
        return bytes.size() < 6 || qFromLittleEndian<quint32>(bytes.constData() + 2) > bytes.size();
    // A whole GIF ends in a zero and a semicolon, and up to 14 stray bytes may follow. In a file
    // of 100 bytes the pair must start at 84 or later.
    return format == "gif" && bytes.lastIndexOf(QByteArrayView("\0;", 2), -1) < bytes.size() - 16;
}

/// A null image when the bytes are damaged.
QImage decode(QByteArray bytes, int reduction)
{
    // Nothing means another kind of file, which goes on to Qt; a null image means damage and is
    // itself the answer.
    if (auto pixels = decodePlainPNG(bytes, reduction))
        return std::move(*pixels);

    // Qt's own limit is below ours, which counts pixels of up to eight bytes.
    [[maybe_unused]] static const bool raised =
        (QImageReader::setAllocationLimit(int(Image::pixelLimit * 8 >> 20) + 1), true);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format == "jpeg")
        return upright(decodeJPEG(bytes), reader.transformation());
    if (isCutShort(bytes, format))
        return {};
    reader.setAutoTransform(true);
    return plainBitmap(reader.read());
}

std::optional<Image> encodedImage(QIODevice&& header, std::function<QByteArray()> contents, const QString& failure)
{
    const QSize size = uprightSize(header);
    if (size.isEmpty())
        return std::nullopt;
    const auto render = [size, contents = std::move(contents), failure](int reduction) {
        // An oversized picture becomes a null image without its contents being fetched, and the
        // size check below turns that into the error.
        QImage pixels =
            qint64(size.width()) * size.height() > Image::pixelLimit ? QImage() : decode(contents(), reduction);
        // The whole size is accepted even when a smaller one was asked for, as `decodePlainPNG`
        // may decline a file and leave it to Qt, which ignores the reduction.
        if (pixels.size() != size && pixels.size() != size / reduction)
            throw Error(failure);
        return pixels;
    };
    // Only an opaque PNG file is decoded smaller.
    header.seek(0);
    const QByteArray start = header.peek(29);
    if (pngSize(start) && start[24] == 8 && start[25] == png::rgb && start[28] == 0)
        return Image::reducible(size, render);
    return Image(size, [render] { return render(1); });
}

} // namespace

Image::Image(QImage pixels) : Image(pixels.size(), [pixels] { return pixels; }) {}

// Copies of a handle share this one function object, and `operator==` compares its address.
Image::Image(QSize size, std::function<QImage()> render, qint64 workingBytes)
    : m_size(size), m_workingBytes(workingBytes), m_render(std::make_shared<const std::function<QImage(int)>>(
                                                      [render = std::move(render)](int) { return render(); }))
{}

Image Image::reducible(QSize size, std::function<QImage(int reduction)> render, qint64 workingBytes)
{
    Image image;
    image.m_size = size;
    image.m_workingBytes = workingBytes;
    image.m_isReducible = true;
    image.m_render = std::make_shared<const std::function<QImage(int)>>(std::move(render));
    return image;
}

std::optional<Image> Image::fromFile(const QString& path)
{
    const QFileInfo file(path);
    // Opening a named pipe would wait for ever.
    if (!file.isFile())
        return std::nullopt;
    auto image = encodedImage(
        QFile(path), [path] { return readFile(path); }, QString("Could not read the image “%1”.").arg(file.fileName()));
    if (image)
        image->m_path = path;
    return image;
}

std::optional<Image> Image::fromBytes(const QByteArray& bytes)
{
    QByteArray header = bytes;
    return encodedImage(QBuffer(&header), [bytes] { return bytes; }, "Could not read the image.");
}

QImage Image::pixels(int reduction) const
{
    return m_render ? (*m_render)(m_isReducible ? reduction : 1) : QImage();
}

int Image::reductionTo(QSize size, QSize least)
{
    int reduction = 1;
    // With 1920x1080 and a least of 400x200, 2 gives 960x540 and 4 gives 480x270, but 8 would give
    // 240x135, so the answer is 4.
    while (reduction < 8 && size.width() % (2 * reduction) == 0 && size.height() % (2 * reduction) == 0
           && size.width() / (2 * reduction) >= least.width() && size.height() / (2 * reduction) >= least.height())
        reduction *= 2;
    return reduction;
}

} // namespace lumagrid
