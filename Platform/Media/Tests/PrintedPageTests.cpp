#include <Media/PrintedPage.h>
#include <Testing/Lettering.h>
#include <Testing/Testing.h>

using namespace lumagrid;

namespace {

/// Lines of 13-pixel labels as a screen at `scale` shows them, on a screenshot of `size` at that scale.
QImage labels(QSize size, int scale)
{
    Lettering screen(size * scale, 13 * scale);
    for (int y = 30; y < size.height(); y += 24)
        screen.painter.drawText(QPoint(20, y) * scale, "Preferences Notifications Continue Display Security");
    return screen.finished();
}

} // namespace

TEST(PrintedPage, EnlargesSmallLettersAndShrinksLargeOnesWithinItsBound)
{
    struct Case {
        QSize size;
        int scale;
        double least, most;
    };
    // Small letters are blurred by their few pixels and read well only enlarged; large ones need no more pixels than
    // small ones have once enlarged. No page is larger than its bound, which a 4K screen of small letters reaches.
    for (const auto& [size, scale, least, most] : {Case{{480, 240}, 1, 1.3, 2},
                                                   {{480, 240}, 2, 0.6, 0.9},
                                                   {{480, 240}, 3, 0.5, 0.65},
                                                   {{3840, 2160}, 1, 1, 1}}) {
        const QImage screenshot = labels(size, scale);
        const QImage page = printedPage(screenshot);
        const double grown = double(page.width()) / screenshot.width();
        EXPECT_GE(grown, least) << scale;
        EXPECT_LE(grown, most) << scale;
        EXPECT_LE(qint64(page.width()) * page.height(), printedPixelsAtMost(screenshot.size()));
        EXPECT_EQ(page.format(), QImage::Format_Grayscale8);
    }
}
