#include <Statehold/ClickMarkerRenderer.h>
#include <Testing/Testing.h>

#include <QPainter>

using namespace lumagrid;

namespace {

/// The marker drawn into `rect` of a white page of 200 × 200.
QImage drawn(const Mark& mark, QRectF rect = {50, 50, 100, 100})
{
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    ClickMarkerRenderer::draw(painter, mark, rect, page.height());
    return page;
}

/// The rectangle around the pixels that are not white.
QRect inked(const QImage& page)
{
    QRect area;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

TEST(ClickMarker, KeepsItsOpacityOutlineAndCursorWithinBounds)
{
    const Mark marker{.kind = Mark::Kind::clickMarker, .color = "#000000FF", .fillColor = "#00000000"};
    Mark cursorOnly = marker, neither = marker, tiny = marker, tinyCursor = marker, invisible = marker;
    cursorOnly.markerShape = neither.markerShape = tinyCursor.markerShape = Mark::noMarkerShape;
    cursorOnly.cursorStyle = tinyCursor.cursorStyle = "touchDot";
    cursorOnly.cursorHeight = 0.1;
    tinyCursor.cursorHeight = 0.0001;
    invisible.opacity = -1;
    struct Case {
        const char* what;
        Mark mark;
        QRectF rect;
        /// Empty for nothing drawn.
        QRect ink;
    };
    for (const auto& [what, mark, rect, ink] : {
             // A dot of 0.7 × 20 points, whose white outline does not show here.
             Case{"a cursor without a marker", cursorOnly, {50, 50, 100, 100}, {93, 93, 14, 14}},
             {"neither", neither, {50, 50, 100, 100}, {}},
             // An outline of 2 around a point.
             {"a marker on one point", tiny, {99.5, 99.5, 1, 1}, {98, 98, 4, 4}},
             // A dot of 0.7 × 4 points.
             {"a cursor of no height", tinyCursor, {50, 50, 100, 100}, {98, 98, 4, 4}},
             // An outline of 6.25 around the circle.
             {"an opaque marker", marker, {50, 50, 100, 100}, {46, 46, 108, 108}},
             {"an opacity below 0", invisible, {50, 50, 100, 100}, {}},
         })
        EXPECT_EQ(inked(drawn(mark, rect)), ink) << what;

    Mark tooOpaque = marker;
    tooOpaque.opacity = 2;
    EXPECT_EQ(drawn(tooOpaque), drawn(marker));
}

TEST(ClickMarker, FillsWithTheOutlineAtAQuarterWhenItsFillCannotBeRead)
{
    const auto centre = [](const std::optional<QString>& fill) {
        return drawn({.kind = Mark::Kind::clickMarker, .color = "#0000FFFF", .fillColor = fill}).pixelColor(100, 100);
    };
    EXPECT_EQ(centre("not a colour"), QColor(191, 191, 255));
    EXPECT_EQ(centre(std::nullopt), QColor(191, 191, 255));
    // The fill keeps 45% of its own alpha.
    EXPECT_EQ(centre("#FF0000FF"), QColor(255, 140, 140));
}
