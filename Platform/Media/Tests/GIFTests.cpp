#include <Media/GIF.h>
#include <Testing/Testing.h>

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

using namespace lumagrid;

namespace {

/// A picture of at most 256 colours, which a frame keeps exactly.
QImage picture(QSize size, const std::function<QRgb(int x, int y)>& color)
{
    QImage pixels(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            pixels.setPixel(x, y, color(x, y));
    return pixels;
}

} // namespace

TEST(GIF, FramesComeBackExactlyWhateverTheirCodesDo)
{
    QRandomGenerator random(17);
    const auto shade = [](unsigned index) { return qRgb(int(index), int(255 - index), int(index * 37 % 256)); };
    const QImage cases[] = {
        picture({1, 1}, [&](int, int) { return shade(9); }),
        picture({3, 2}, [&](int x, int y) { return shade(unsigned(x + y)); }),
        // Runs long enough for the longest codes.
        picture({900, 300}, [&](int x, int) { return shade(unsigned(x / 150)); }),
        // No two neighbours alike, so that the table fills and starts again many times.
        picture({700, 500}, [&](int, int) { return shade(random.bounded(256u)); }),
        picture({1, 5000}, [&](int, int y) { return shade(unsigned(y % 7)); }),
    };
    for (int index = 0; const QImage& pixels : cases) {
        QByteArray file = gif::header(pixels.size()) + gif::frame(pixels, 0.1) + gif::trailer.toByteArray();
        QBuffer buffer(&file);
        QImageReader reader(&buffer, "gif");
        const QImage shown = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), pixels.size()) << index << ' ' << reader.errorString().toStdString();
        EXPECT_EQ(shown, pixels) << index++;
    }
}
