/*
 * Checks the PNG and JPEG encoders, the PNG decoder and the Image handle, mostly by comparing
 * their pixels with Qt's. A generated pattern supplies the pictures, and files are built in
 * memory, then damaged, cut short or patched where a test needs it. QImage's comparison includes
 * the pixel format, so a decoder has to return the expected format as well as the expected
 * colours.
 */
#include <Imaging/Image.h>
#include <Imaging/Jpeg.h>
#include <Imaging/Png.h>
#include <Imaging/Scaling.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <sys/stat.h>

using namespace lumagrid;

namespace {

/// Noise, repeated rows, stripes and flat rows in turn, so that every filter is used.
QImage pattern(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage pixels(size, format);
    // The fixed seed makes the same picture on each run.
    QRandomGenerator random(1);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int kind = y % 4;
            // Reading a full width back reaches the pixel above, since rows of 32-bit pixels have
            // no padding. Only rows of kind 1 and 2 do so, and row 0 is noise, so the read never
            // starts before the first row.
            row[x] = kind == 0 || (kind == 2 && x % 7 == 0) ? random.generate()
                : kind == 3                                 ? 0x80123456
                                                            : row[x - size.width()];
            if (format == QImage::Format_RGB32)
                row[x] |= 0xff000000;
        }
    }
    return pixels;
}

QByteArray writtenByQt(const QImage& pixels, const char* format)
{
    QBuffer buffer;
    EXPECT_TRUE(QImageWriter(&buffer, format).write(pixels)) << format;
    return buffer.data();
}

} // namespace

TEST(Png, KeepsEveryPixelForOurDecoderAndForQt)
{
    // The sizes include a single pixel, a single column, a single row and rows of 200,000 pixels.
    for (const QSize size : {QSize(1, 1), {1, 9}, {2, 9}, {9, 1}, {333, 77}, {1100, 700}, {200'000, 3}})
        for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32})
            for (const auto effort : {PngEffort::fast, PngEffort::compact}) {
                const QImage pixels = pattern(size, format);
                const QByteArray bytes = encodePNG(pixels, effort);
                EXPECT_TRUE(QImage::fromData(bytes) == pixels) << size.width();
                EXPECT_TRUE(decodePlainPNG(bytes) == pixels) << size.width();
                // Pixels handed over hold their own filtered lines, which overwrite the rows that they are made of.
                EXPECT_EQ(encodePNG(pixels.copy(), effort), bytes) << size.width();
            }
}

TEST(Png, ReadsAnOpaquePictureSmallerAsTheMeanOfEachSquare)
{
    const auto meanOfSquares = [](const QImage& whole, int reduction) {
        QImage mean(whole.size() / reduction, QImage::Format_RGB32);
        for (int y = 0; y < mean.height(); ++y)
            for (int x = 0; x < mean.width(); ++x) {
                int sums[4]{};
                for (int row = 0; row < reduction; ++row)
                    for (int column = 0; column < reduction; ++column) {
                        const QRgb pixel = whole.pixel(x * reduction + column, y * reduction + row);
                        const int channels[4]{qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
                        for (int channel = 0; channel < 4; ++channel)
                            sums[channel] += channels[channel];
                    }
                const int count = reduction * reduction;
                // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels
                // gives (10 + 2) / 4 = 3 rather than 2.
                const auto of = [&](int channel) { return (sums[channel] + count / 2) / count; };
                mean.setPixel(x, y, qRgba(of(0), of(1), of(2), of(3)));
            }
        return mean;
    };
    // The cases marked false have a side that the reduction does not divide, such as 66 by 4 or 40
    // by 16, or they carry alpha. For those the decoder must return the whole picture, not fail.
    const struct {
        QSize size;
        QImage::Format format;
        int reduction;
        bool isSmaller;
    } cases[] = {
        {{64, 40}, QImage::Format_RGB32, 2, true},   {{64, 40}, QImage::Format_RGB32, 4, true},
        {{64, 40}, QImage::Format_RGB32, 8, true},   {{1100, 702}, QImage::Format_RGB32, 2, true},
        {{64, 40}, QImage::Format_RGB32, 3, false},  {{66, 40}, QImage::Format_RGB32, 4, false},
        {{64, 41}, QImage::Format_RGB32, 2, false},  {{64, 40}, QImage::Format_ARGB32, 2, false},
        {{64, 40}, QImage::Format_RGB32, 16, false},
    };
    for (const auto& [size, format, reduction, isSmaller] : cases) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << " / " << reduction);
        const QImage pixels = pattern(size, format);
        const QImage decoded = decodePlainPNG(encodePNG(pixels, PngEffort::fast), reduction).value_or(QImage());
        EXPECT_TRUE(decoded == (isSmaller ? meanOfSquares(pixels, reduction) : pixels));
    }
}

TEST(Png, DropsAnAlphaChannelThatNothingUses)
{
    const QImage pixels = pattern({20, 20});
    // The converted picture has an alpha channel that is 255 throughout. The result equals the
    // RGB32 original only if the encoder left that channel out.
    const QByteArray bytes = encodePNG(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(decodePlainPNG(bytes) == pixels);
}

TEST(Png, NeverDecodesDamagedDataIntoOtherPixels)
{
    const QImage pixels = pattern({16, 12});
    const QByteArray bytes = encodePNG(pixels, PngEffort::fast);
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        QByteArray damaged = bytes;
        // One bit is flipped in each byte in turn, so the signature, chunk lengths and checksums
        // are hit as well as the pixel data. A failed decode passes and so does an unchanged
        // picture; only different pixels fail.
        damaged[index] = char(damaged[index] ^ 0x10);
        const QImage decoded = decodePlainPNG(damaged).value_or(QImage());
        EXPECT_TRUE(decoded.isNull() || decoded == pixels) << index;
    }
}

TEST(Jpeg, PutsTransparencyOnWhiteAndRefusesWhatTheFormatCannotHold)
{
    QImage pixels(32, 32, QImage::Format_ARGB32);
    pixels.fill(qRgba(0, 0, 255, 128));
    const QColor color = QImage::fromData(encodeJPEG(pixels, 90)).pixelColor(9, 9);
    // Blue at alpha 128 over white leaves 255 - 128 = 127 of red and keeps blue at 255. The margin
    // of 3 allows for JPEG's losses.
    EXPECT_NEAR(color.red(), 127, 3);
    EXPECT_NEAR(color.blue(), 255, 3);
    // JPEG stores each side in 16 bits, so a height of 70,000 cannot be written. Refusal is an
    // empty array, not an exception.
    EXPECT_TRUE(encodeJPEG(pattern({1, 70'000}), 80).isEmpty());
    EXPECT_TRUE(encodeJPEG({}, 80).isEmpty());
}

TEST(Image, ReadsWholeFilesAndRefusesTruncatedOnes)
{
    const QImage pixels = pattern({300, 200});
    const TemporaryFolder folder;
    writeFile(folder.filePath("a.png"), encodePNG(pixels));
    // Qt reads GIF but does not write it, so ffmpeg makes that file from the PNG on disk.
    QList<QByteArray> files{encodePNG(pixels), encodeJPEG(pixels, 95),
                            outputOf("ffmpeg", {"-i", folder.filePath("a.png"), "-f", "gif", "-"})};
    for (const char* format : {"png", "jpeg", "webp", "tiff", "bmp"})
        files += writtenByQt(pixels, format);

    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.left(4).toHex().toStdString());
        const QImage expected = QImage::fromData(bytes);
        const QImage decoded = Image::fromBytes(bytes).value().pixels();
        // The handle may choose another pixel format than Qt, so Qt's picture is converted before
        // the two are compared.
        EXPECT_TRUE(decoded == expected.convertToFormat(decoded.format()));
        // Half a file may already be refused here. If enough is left to measure it, the failure
        // must come when the pixels are asked for.
        if (const auto half = Image::fromBytes(bytes.first(bytes.size() / 2)))
            EXPECT_EQ(failureOf([&] { half->pixels(); }), "Could not read the image.");
    }
}

TEST(Image, ReadsOnlyAnOpaquePngSmallerAndWeighsItSo)
{
    const QImage pixels = pattern({400, 200});
    const Image png = Image::fromBytes(encodePNG(pixels)).value();
    EXPECT_EQ(png.pixels(2).size(), QSize(200, 100));
    // Half the width and half the height make a quarter of the pixels, and the estimate must
    // follow.
    EXPECT_EQ(png.workingBytes(2), png.workingBytes() / 4);
    // The reduced picture must not fall below the target: a quarter of 400 is 100, which is enough
    // for 100 but not for 101, so that one stops at 2. A width of 402 also stops at 2, because 4
    // does not divide it.
    EXPECT_EQ(Image::reductionTo(png.size(), {100, 50}), 4);
    EXPECT_EQ(Image::reductionTo(png.size(), {101, 50}), 2);
    EXPECT_EQ(Image::reductionTo({402, 200}, {10, 10}), 2);
    // Scaled to a quarter, it is read at that size and holds no larger picture.
    const Image quarter = scaled(png, {100, 50});
    // Read at a quarter, the picture already has the target size, so scaling adds nothing to the
    // 20,000 bytes.
    EXPECT_EQ(quarter.workingBytes(), 100 * 50 * 4);
    EXPECT_TRUE(quarter.pixels() == decodePlainPNG(encodePNG(pixels), 4));

    // JPEG, PNG with alpha and BMP ignore the reduction, so both their size and their weight must
    // stay those of the whole picture.
    for (const QByteArray& bytes :
         {encodeJPEG(pixels, 95), encodePNG(pattern({400, 200}, QImage::Format_ARGB32)), writtenByQt(pixels, "bmp")}) {
        const Image other = Image::fromBytes(bytes).value();
        EXPECT_EQ(other.pixels(2).size(), other.size());
        EXPECT_EQ(other.workingBytes(2), other.workingBytes());
    }
}

TEST(Image, StandsUprightInEveryExifOrientation)
{
    for (char orientation = 1; orientation <= 8; ++orientation) {
        QByteArray exif =
            QByteArray::fromHex("ffe10022 457869660000 4d4d002a00000008 0001 0112000300000001 0000 0000 00000000");
        // This byte of the segment holds the orientation, the one thing that differs between
        // rounds.
        exif[29] = orientation;
        // The segment goes in right after the two bytes of the JPEG's start marker.
        QByteArray bytes = encodeJPEG(pattern({48, 16}), 95).insert(2, exif);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);

        const Image image = Image::fromBytes(bytes).value();
        // Orientations 5 to 8 swap the axes, so the picture of 48 x 16 becomes 16 wide.
        EXPECT_EQ(image.width(), orientation > 4 ? 16 : 48);
        EXPECT_TRUE(image.pixels() == reader.read()) << int(orientation);
    }
}

TEST(Image, DecodesUpToTheLimitAndOnlyMeasuresBeyondIt)
{
    // At one bit to a pixel, 64 million pixels take only 8 MB here.
    QImage largest(8000, 8000, QImage::Format_Mono);
    largest.fill(1);
    EXPECT_EQ(Image::fromBytes(writtenByQt(largest, "png")).value().pixels().size(), largest.size());

    QByteArray bytes = encodePNG(pattern({4, 4}));
    // A PNG keeps its width at byte 16 and its height at byte 20, both big-endian. Patching them
    // claims 4 * 10^18 pixels without a file of that size, so measuring must succeed and decoding
    // must throw.
    qToBigEndian(2'000'000'000, bytes.data() + 16);
    qToBigEndian(2'000'000'000, bytes.data() + 20);
    const Image gigantic = Image::fromBytes(bytes).value();
    EXPECT_GT(gigantic.pixelCount(), Image::pixelLimit);
    EXPECT_THROW(gigantic.pixels(), Error);
}

TEST(Image, GoesByAFilesContentsAndIsNothingWithoutAPicture)
{
    const TemporaryFolder folder;
    writeFile(folder.filePath("misnamed.png"), encodeJPEG(pattern({8, 6}), 80));
    EXPECT_EQ(Image::fromFile(folder.filePath("misnamed.png")).value().pixels().size(), QSize(8, 6));

    writeFile(folder.filePath("text.png"), "Not a picture");
    // Opening a pipe that has no writer would normally block, so this test would hang if the file
    // were simply opened for reading.
    ASSERT_EQ(mkfifo(qPrintable(folder.filePath("pipe.png")), 0600), 0);
    for (const char* name : {"text.png", "pipe.png", "missing.png", ""})
        EXPECT_FALSE(Image::fromFile(folder.filePath(name))) << name;
}
