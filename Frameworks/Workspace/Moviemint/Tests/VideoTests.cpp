/*
 * Exports videos through the live client and inspects the files with ffprobe and ffmpeg. `probe`
 * reads the properties of the stream and `frame` decodes a single picture, whose colours are
 * compared within a small tolerance because the encoding is lossy. The remaining tests cover the
 * bit rate, refused input and an interrupted export over an existing file.
 */
#include <ContractsTestSupport/ExportFixture.h>
#include <Imaging/Png.h>
#include <Moviemint/MoviemintFeature.h>

#include <QPainter>

using namespace lumagrid;

namespace {

struct Video : ExportFixture {
    Video() : ExportFixture(MoviemintClient::liveValue().write, "Run.mp4") {}

    // `-count_frames` decodes the whole stream, so the count is of frames that can really be read.
    // The values come in ffprobe's own order, separated by commas.
    QByteArray probe(const QString& entries) const
    {
        return outputOf("ffprobe",
                        {"-v", "error", "-count_frames", "-show_entries", "stream=" + entries, "-of", "csv=p=0",
                         job.destination})
            .trimmed();
    }

    // The comma inside `eq` is escaped, as ffmpeg would otherwise take it for the start of the
    // next filter. `index` counts from 0.
    QImage frame(int index) const
    {
        return QImage::fromData(outputOf("ffmpeg",
                                         {"-i", job.destination, "-vf", QString("select=eq(n\\,%1)").arg(index),
                                          "-frames:v", "1", "-c:v", "ppm", "-f", "image2pipe", "-"}));
    }
};

} // namespace

TEST_F(Video, IsH264OfTheFittedSizeWithEveryFrame)
{
    struct Case {
        QSize first;
        int frames, fps;
        const char* expected;
    };
    // Large pictures shrink to fit 1920 x 1080: 1000 x 3000 is scaled by 0.36 to 360 x 1080. Small
    // ones are not enlarged, but both sides become even and at least 2, so 101 x 61 gives 100 x 60
    // and 1 x 9 gives 2 x 8. The duration is frames divided by rate: 300 / 60 = 5 seconds.
    for (auto [first, frames, fps, expected] : {Case{{3840, 2160}, 1, 1, "h264,1920,1080,yuv420p,1.000000,1"},
                                                {{1000, 3000}, 2, 10, "h264,360,1080,yuv420p,0.200000,2"},
                                                {{101, 61}, 300, 60, "h264,100,60,yuv420p,5.000000,300"},
                                                {{1, 9}, 3, 15, "h264,2,8,yuv420p,0.200000,3"}}) {
        use(QList<Image>(frames, plainImage(first, Qt::red)));
        job.settings.fps = fps;
        run();
        EXPECT_EQ(probe("codec_name,width,height,pix_fmt,duration,nb_read_frames"), expected);
        const QByteArray file = readFile(job.destination);
        // With the index ahead of the media data, a player can start before it has the whole file.
        EXPECT_LT(file.indexOf("moov"), file.indexOf("mdat"));
    }
}

TEST_F(Video, KeepsColoursAndFitsOtherShapesOnBlack)
{
    const QColor rust(176, 77, 56), teal(20, 200, 160);
    use({plainImage({320, 180}, rust), plainImage({30, 30}, teal), plainImage({320, 180}, Qt::transparent)});
    run();
    EXPECT_TRUE(isNear(frame(0).pixelColor(2, 2), rust, 4));
    const QImage square = frame(1);
    // The 30 x 30 picture grows to 180 x 180 and is centred, so it covers columns 70 to 249 of
    // 320. Columns 76 and 244 lie inside it, 64 and 256 in the black bars.
    for (const QPoint inside : {QPoint(76, 2), {244, 177}})
        EXPECT_TRUE(isNear(square.pixelColor(inside), teal, 4));
    for (const QPoint bar : {QPoint(64, 90), {256, 90}})
        EXPECT_TRUE(isNear(square.pixelColor(bar), Qt::black, 4));
    EXPECT_TRUE(isNear(frame(2).pixelColor(160, 90), Qt::black, 4));

    // A screenshot twice the video's size is read at half of it.
    QImage halves(3840, 2160, QImage::Format_RGB32);
    halves.fill(rust);
    QPainter(&halves).fillRect(1920, 0, 1920, 2160, teal);
    // Going through PNG bytes gives an image that still has to be decoded, which is what lets it
    // be read at a smaller size.
    use({Image::fromBytes(encodePNG(halves)).value()});
    run();
    const QImage large = frame(0);
    EXPECT_EQ(large.size(), QSize(1920, 1080));
    // The colours meet at column 1920 of the screenshot and so at 960 of the video; 900 and 1000
    // lie on either side.
    EXPECT_TRUE(isNear(large.pixelColor(900, 540), rust, 4));
    EXPECT_TRUE(isNear(large.pixelColor(1000, 540), teal, 4));
}

TEST_F(Video, QualityChoosesTheBitRate)
{
    use({plainImage({64, 64}, Qt::red)});
    // The encoder notes kilobits, so 1,000,000 bits appear as 1000. The space after the number
    // keeps 1000 from matching 10000. Quality names are case-sensitive, and "low" falls through to
    // the highest rate.
    for (auto [quality, setting] :
         {std::pair{"Low", "bitrate=1000 "}, {"Medium", "bitrate=4000 "}, {"low", "bitrate=8000 "}}) {
        job.settings.videoQuality = quality;
        run();
        // The encoder notes its settings in the stream.
        EXPECT_TRUE(readFile(job.destination).contains(setting)) << quality;
    }
}

TEST_F(Video, RefusesWhatItCannotWrite)
{
    const QString refusal = "Video needs at least one image and a frame rate from 1 to 60.";
    EXPECT_EQ(failure(), refusal);
    use({plainImage({8, 8}, Qt::red), Image()});
    EXPECT_EQ(failure(), "Could not render video frame.");
    for (const int fps : {0, 61}) {
        job.settings.fps = fps;
        // The list still holds the image that cannot be rendered, yet the frame rate is what gets
        // refused: it is checked before any frame is made.
        EXPECT_EQ(failure(), refusal);
    }
}

TEST_F(Video, InterruptionsLeaveTheOldFile)
{
    writeFile(job.destination, "old");
    expectImagesAreRenderedOnDemand();
    use({noiseImage({64, 64}), noiseImage({64, 64}), noiseImage({64, 64})});
    expectInterruptionsLeaveNoTrace();
}
