/*
 * Encodes a small generated picture as PNG, JPEG and WebP and checks the colours, the quality
 * limits and the size limit. Failures of the external WebP encoder are played by a shell script
 * put in its place, which also notes the arguments it was given. Failures are compared by their
 * exact message.
 */
#include <Flow/Background.h>
#include <Lensbase/ImageEncoding.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

using namespace lumagrid;
using Format = Netprefs::Format;

namespace {

QImage gradient()
{
    QImage pixels(64, 48, QImage::Format_RGB32);
    for (int index = 0; index < 64 * 48; ++index)
        pixels.setPixel(index % 64, index / 64, qRgb(index % 64 * 4, index / 64 * 5, 40));
    return pixels;
}

/// A shell script in the encoder's place, which first notes its arguments.
struct ScriptedEncoder {
    // Declared before `encoder`, whose initializer takes its path from this folder.
    TemporaryFolder folder;
    ImageEncoding::WebPEncoder encoder{folder.filePath("cwebp")};

    explicit ScriptedEncoder(const QByteArray& body)
    {
        // `$0` is the script's own path, so the arguments land beside it in `cwebp.arguments`,
        // joined by single spaces.
        writeFile(encoder.executable, "#!/bin/sh\necho -n \"$@\" >\"$0.arguments\"\n" + body);
        // A newly written file can't be run; the shell also needs to read it.
        QFile::setPermissions(encoder.executable, QFile::ReadOwner | QFile::ExeOwner);
    }
    QString arguments() const { return readFile(folder.filePath("cwebp.arguments")); }
};

} // namespace

TEST(ImageEncoding, WritesEachFormatOnAWorkerAndClampsTheQuality)
{
    const Image image(gradient());
    for (const auto& [format, name] : {std::pair{Format::png, "png"}, {Format::jpeg, "jpeg"}, {Format::webp, "webp"}}) {
        const auto encode = [&](qint64 quality) {
            return await(background([=] { return ImageEncoding::encode(image, format, quality); }));
        };
        // Red at x = 32 is 32 * 4 = 128; the margin of 6 is for the lossy formats.
        EXPECT_NEAR(QImage::fromData(encode(85), name).pixelColor(32, 20).red(), 128, 6) << name;
        EXPECT_EQ(encode(-7), encode(1));
        // Cut to 32 bits, this quality would be 0 and end up at the low end instead of at 100.
        EXPECT_EQ(encode(1LL << 40), encode(100));
        // PNG is lossless, so quality must not change its bytes; in the other two it must.
        EXPECT_EQ(encode(1) == encode(100), format == Format::png);
    }
}

TEST(ImageEncoding, ChecksTheSizeBeforeAskingForPixels)
{
    const auto failure = [](QSize size) {
        return failureOf([&] { ImageEncoding::encode(Image(size, [] { return QImage(); }), Format::png, 80); });
    };
    // 8001 * 8000 is 64,008,000, just over the limit. 65,536 squared is 2^32, which wraps to 0 in
    // 32 bits. An empty size gets the same message.
    for (const QSize size : {QSize(8001, 8000), {0, 100}, {65'536, 65'536}})
        EXPECT_EQ(failure(size), "Image exceeds the safe 64-million-pixel import limit.");
    // Exactly 64,000,000 pixels pass, so the provider is asked and its null image is what fails.
    EXPECT_EQ(failure({8000, 8000}), "Could not read image pixels.");
}

TEST(ImageEncoding, ReportsAFailingWebPEncoderAndLeavesNothingBehind)
{
    const ScriptedEncoder script("exit 3");
    EXPECT_EQ(failureOf([&] { script.encoder.encode(gradient(), 80); }), "WebP encoder failed.");
    // The last argument is the result's path, which gives the working folder that must be gone
    // afterwards.
    const QString folder = QFileInfo(script.arguments().split(' ').last()).path();
    EXPECT_EQ(script.arguments(), QString("-quiet -q 80 %1/source.png -o %1/result.webp").arg(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ImageEncoding, DoesNotWaitForAHungWebPEncoder)
{
    // `exec` puts sleep in the shell's own process, so ending that process leaves no sleeping
    // child.
    ScriptedEncoder script("exec sleep 1000");
    const std::stop_source stop;
    // Stopped before the call, so cancellation is reported rather than the time limit.
    stop.request_stop();
    EXPECT_THROW(script.encoder.encode(gradient(), 80, stop.get_token()), CancellationError);
    script.encoder.timeLimit = std::chrono::milliseconds(100);
    EXPECT_EQ(failureOf([&] { script.encoder.encode(gradient(), 80); }), "WebP encoder failed.");
}
