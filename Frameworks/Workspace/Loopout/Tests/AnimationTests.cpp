/*
 * Exports GIFs through the live client and reads them back with other decoders: Qt's reader for
 * frame count, loop and delay, and ffmpeg for the pixels a player would show. Lossy colours are
 * compared within a tolerance, flat ones exactly or nearly so. The last tests cover refused input
 * and an interrupted export over an existing file.
 */
#include <ContractsTestSupport/ExportFixture.h>
#include <Loopout/LoopoutFeature.h>

#include <QImageReader>

using namespace lumagrid;

namespace {

struct Animation : ExportFixture {
    Animation() : ExportFixture(LoopoutClient::liveValue().write, "Run.gif") {}

    /// The screen at each frame, as a player shows it.
    QList<QImage> played(QSize screen) const
    {
        const QByteArray bytes = outputOf(
            "ffmpeg",
            {"-xerror", "-i", job.destination, "-fps_mode", "passthrough", "-pix_fmt", "bgra", "-f", "rawvideo", "-"});
        QList<QImage> frames;
        // Four bytes for each pixel: a 60 x 40 screen takes 9600 bytes a frame.
        const qsizetype length = qsizetype(screen.width()) * screen.height() * 4;
        // The image only refers to `bytes`, which ends with this method, so each frame is copied.
        // An incomplete frame at the end is left out.
        for (qsizetype start = 0; start + length <= bytes.size(); start += length)
            frames.append(QImage(reinterpret_cast<const uchar*>(bytes.constData()) + start, screen.width(),
                                 screen.height(), QImage::Format_ARGB32)
                              .copy());
        return frames;
    }
};

} // namespace

TEST_F(Animation, LoopsForEverAndKeepsItsDelay)
{
    // GIF counts delays in hundredths of a second. 0.29 * 100 comes out just under 29 in floating
    // point, so cutting it off instead of rounding would give 280 ms.
    for (auto [frames, delay, milliseconds] : {std::tuple{1, 0.02, 20}, {3, 0.29, 290}, {2, 60.0, 60000}}) {
        use(QList<Image>(frames, plainImage({20, 10}, Qt::red)));
        job.settings.gifFrameDelay = delay;
        run();
        QImageReader reader(job.destination);
        EXPECT_EQ(reader.imageCount(), frames);
        // Qt reports -1 for an animation that loops without end.
        EXPECT_EQ(reader.loopCount(), -1);
        while (!reader.read().isNull())
            EXPECT_EQ(reader.nextImageDelay(), milliseconds);
    }
}

TEST_F(Animation, FramesKeepTheirSizesAndLeaveNothingBehind)
{
    const QColor rust(176, 77, 56);
    use({plainImage({31, 20}, rust), plainImage({60, 10}, Qt::blue), plainImage({11, 40}, Qt::transparent)});
    run();
    const QList<QImage> frames = played({60, 40});
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].pixelColor(30, 19), rust);
    EXPECT_EQ(frames[1].pixelColor(59, 9), QColor(Qt::blue));
    // The second frame is only 10 pixels high. Row 19 would still be rust if the first frame were
    // not cleared away before it.
    EXPECT_NE(frames[1].pixelColor(30, 19), rust);
    // Transparent pixels are flattened onto white.
    EXPECT_EQ(frames[2].pixelColor(10, 39), QColor(Qt::white));
}

TEST_F(Animation, AFrameOfManyColoursStaysCloseAndItsGroundExact)
{
    const QColor ground(246, 245, 242);
    QImage pixels = plainImage({512, 300}, ground).pixels();
    // This square holds 65,536 different colours, while a GIF palette has room for 256. The ground
    // around it must still come out almost unchanged.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels.setPixel(x, y, qRgb(x, y, 90));
    use({Image(pixels)});
    run();
    const QImage shown = played(pixels.size()).value(0);
    EXPECT_TRUE(isNear(shown.pixelColor(400, 280), ground, 1));
    // The samples wander over the square: step 50, for example, reads column 50 and row 350 % 256
    // = 94.
    for (int step = 0; step < 256; step += 5)
        EXPECT_TRUE(isNear(shown.pixelColor(step, step * 7 % 256), pixels.pixelColor(step, step * 7 % 256), 24));
}

TEST_F(Animation, AFrameInWhichNoTwoPixelsAgreeStaysClose)
{
    use({noiseImage({800, 800})});
    run();
    const QImage shown = played({800, 800}).value(0), pixels = job.images[0].pixels();
    for (int step = 0; step < 800; step += 9)
        EXPECT_TRUE(isNear(shown.pixelColor(step, step), pixels.pixelColor(step, step), 56));
}

TEST_F(Animation, RefusesWhatItCannotWrite)
{
    const QString refusal = "GIF requires images and a frame delay between 0.02 and 60 seconds.";
    // The fixture starts without images, so the first refusal is for the empty list.
    EXPECT_EQ(failure(), refusal);
    // GIF stores its sizes in 16 bits, so 65,535 is the largest width it can hold.
    use({plainImage({70000, 1}, Qt::red)});
    EXPECT_EQ(failure(), "GIF encoding failed.");
    use({Image()});
    EXPECT_EQ(failure(), "Cannot render GIF frame.");
    for (const double delay : {0.019, 60.5, -1.0, qQNaN(), qInf()}) {
        job.settings.gifFrameDelay = delay;
        EXPECT_EQ(failure(), refusal);
    }
}

TEST_F(Animation, InterruptionsLeaveTheOldFile)
{
    writeFile(job.destination, "old");
    expectImagesAreRenderedOnDemand();
    use(QList<Image>(3, noiseImage({64, 64})));
    expectInterruptionsLeaveNoTrace();
}
