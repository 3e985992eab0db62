/*
 * Exercises the thumbnail loader with real files and tells from the count of started background
 * jobs whether work was shared or skipped. Each test has a temporary folder of its own, and a
 * file's number is also its red value.
 */
#include <Flow/Background.h>
#include <Imaging/Png.h>
#include <Imaging/Thumbnails.h>
#include <Storage/Files.h>
#include <Testing/Testing.h>

#include <list>

using namespace lumagrid;

namespace {

constexpr QSize bounds(50, 50);

struct ThumbnailsTest : testing::Test {
    TemporaryFolder folder;

    QString file(int number, QSize size = {200, 100}) const
    {
        QImage pixels(size, QImage::Format_RGB32);
        pixels.fill(qRgb(number, 0, 0));
        const QString path = folder.filePath(QString::number(number));
        writeFile(path, encodePNG(pixels));
        return path;
    }
};

} // namespace

TEST_F(ThumbnailsTest, DecodesOnceForEveryoneAndRemembersFailures)
{
    Thumbnails thumbnails;
    const QString path = file(200);
    EXPECT_FALSE(thumbnails.cached(path, bounds));
    const quint64 jobs = startedJobCount();
    Running first(thumbnails.load(path, bounds)), second(thumbnails.load(path, bounds));
    // Cancelling the request that came first must not stop the decode that the second one waits
    // for.
    first.cancel();
    EXPECT_EQ(second.result().size(), QSize(50, 25));
    EXPECT_EQ(await(thumbnails.load(path, bounds)).pixel(3, 3), qRgb(200, 0, 0));
    // Three requests cost one job: two shared it and the third was answered from the cache.
    EXPECT_EQ(startedJobCount(), jobs + 1);

    const QString damaged = folder.filePath("damaged");
    writeFile(damaged, readFile(path).first(60));
    EXPECT_TRUE(await(thumbnails.load(damaged, bounds)).isNull());
    // The outer value is present and the image in it is null, which tells a remembered failure
    // from a file not yet loaded.
    EXPECT_TRUE(thumbnails.cached(damaged, bounds).value().isNull());
}

TEST_F(ThumbnailsTest, SkipsRequestsThatWereDroppedBeforeTheirTurn)
{
    // The first few take long enough that the rest are still waiting for their turn when they are dropped; a quick
    // one could end before its request returns and hand its turn on at once.
    QStringList paths;
    // At most four decodes run at once, so four large files are enough to fill every place.
    for (int number = 0; number < 30; ++number)
        paths.append(number < 4 ? file(number, {2500, 2500}) : file(number));
    Thumbnails thumbnails;
    const quint64 jobs = startedJobCount();
    std::list<Running<QImage>> scrolledPast;
    for (const QString& path : paths)
        scrolledPast.emplace_back(thumbnails.load(path, bounds));
    scrolledPast.clear();
    EXPECT_FALSE(await(thumbnails.load(paths.last(), bounds)).isNull());
    // That is up to four decodes already under way and one for the picture asked for again.
    EXPECT_LE(startedJobCount(), jobs + 5);
}

TEST_F(ThumbnailsTest, ForgetsTheLeastRecentlyUsedBeyondItsBudget)
{
    // A thumbnail of 50 x 25 costs 5000 + 1024 = 6024, so two fit and a third does not. The second
    // request for 1 makes 2 the least recently used.
    Thumbnails thumbnails(15'000);
    for (const int number : {1, 2, 1, 3})
        await(thumbnails.load(file(number), bounds));
    EXPECT_TRUE(thumbnails.cached(file(1), bounds));
    EXPECT_FALSE(thumbnails.cached(file(2), bounds));
}
