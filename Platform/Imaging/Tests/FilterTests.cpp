/*
 * Tests scaling and blurring against results worked out independently: Qt's own scaling, sizes
 * computed by hand and the Gaussian's integral.
 */
#include <Imaging/Blur.h>
#include <Imaging/Scaling.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(Scaling, RepeatsPixelsForWholeFactorsAndOnlyWhenAsked)
{
    QImage pixels(5, 3, QImage::Format_RGB32);
    // The red values run from 0 to 224 in steps of 16, so no two pixels are alike and a misplaced
    // one shows.
    for (int index = 0; index < 15; ++index)
        pixels.setPixel(index % 5, index / 5, qRgb(index * 16, 255 - index, 7));
    for (const int factor : {2, 3}) {
        int renderings = 0;
        // The closure counts its calls, which shows that making the handle renders nothing.
        const Image large = scaled(Image(pixels.size(), [&] { return ++renderings, pixels; }), pixels.size() * factor);
        EXPECT_EQ(renderings, 0);
        EXPECT_TRUE(large.pixels() == pixels.scaled(pixels.size() * factor));
    }
    EXPECT_EQ(scaled(pixels, {10, 7}).size(), QSize(10, 7));
}

TEST(Scaling, FitsWithoutGrowingOrVanishing)
{
    EXPECT_EQ(fittedSize({3840, 2160}, {320, 320}), QSize(320, 180));
    EXPECT_EQ(fittedSize({40, 20}, {320, 320}), QSize(40, 20));
    // In proportion the width would come to 0, and it is raised to 1.
    EXPECT_EQ(fittedSize({2, 60'000}, {100, 100}), QSize(1, 100));
}

TEST(Blur, FollowsAGaussianInBothDirections)
{
    QImage pixels(400, 300, QImage::Format_RGB32);
    pixels.fill(Qt::black);
    QPainter(&pixels).fillRect(200, 150, 200, 150, Qt::red);
    for (const double radius : {2.0, 8.0, 25.0}) {
        const QRect region(170, 130, 230, 60);
        const QImage result = blurred(pixels, region, radius);
        ASSERT_EQ(result.size(), region.size());
        // Blurring a region must read the pixels around it, so it has to match the same part of
        // the whole blurred picture.
        EXPECT_TRUE(result == blurred(pixels, pixels.rect(), radius).copy(region));

        // The red area starts at a corner, so a pixel's value is the product of two edge profiles.
        // The half measures from the pixel's centre.
        const auto share = [&](int distance) { return std::erfc(-(distance + 0.5) / radius / M_SQRT2) / 2; };
        for (const QPoint point : {QPoint(175, 180), {199, 149}, {203, 152}, {399, 145}, {220, 189}})
            EXPECT_NEAR(qRed(result.pixel(point - region.topLeft())),
                        255 * share(point.x() - 200) * share(point.y() - 150), 10);
    }
    EXPECT_TRUE(blurred(pixels, {400, 0, 10, 10}, 5).isNull());
}
