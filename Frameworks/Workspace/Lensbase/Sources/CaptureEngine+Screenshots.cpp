/*
 * Captures the selected source or a whole display at two pixels per point, and cuts parts out of
 * such images. The selection is first resolved to a rectangle in global points or, for a window
 * captured by itself, to a window id, and the desktop then delivers the pixels. `screenshot`
 * leaves in `captureBounds` what its image shows, while `screenshotDisplay` returns the rectangle
 * with the image and leaves that field alone.
 */
#include "CaptureEngine.h"

#include <Imaging/Scaling.h>
#include <Pixelkern/CaptureError.h>

namespace lumagrid {

namespace {

constexpr auto noScreen = "Select an available screen.";
constexpr auto noWindow = "Select an available window.";

/// Enlarged only when somebody wants the pixels: a click run throws most of its screenshots away.
Image atTwiceThePoints(const QImage& pixels, QSizeF points)
{
    // The display's own pixel density does not matter: 800 × 600 points become 1600 × 1200 pixels.
    // Fractions are cut off, so 100.3 points become 200 pixels.
    return scaled(Image(pixels), QSize(int(2 * points.width()), int(2 * points.height())));
}

// Throws `tooSmall` as the message when less than 4 points in either direction lie on the display,
// which includes a rectangle wholly beside it.
QRectF clipped(const QRectF& rect, const Display& display, const char* tooSmall)
{
    const QRectF visible = rect & display.bounds;
    if (visible.width() < 4 || visible.height() < 4)
        throw CaptureError::invalid(tooSmall);
    return visible;
}

} // namespace

Task<Image> CaptureEngine::screenshot()
{
    if (displays.isEmpty())
        co_await refresh(false);

    // With own panels wanted, a window is captured as a piece of the screen, so that what lies
    // over it shows too. If it has no place on a display, the window is captured by itself below.
    const std::optional<QRectF> rect = source != SourceKind::window ? screenRect()
        : includeOwnPanels                                          ? windowRectOnDisplay()
                                                                    : std::nullopt;
    if (rect) {
        captureBounds = *rect;
        const Image image = co_await screenshotOf(*rect);
        // Again, so that the caller reads its own rectangle when screenshots overlap.
        captureBounds = *rect;
        co_return image;
    }

    const auto window = selectedWindow();
    if (!window)
        throw CaptureError::invalid(noWindow);
    captureBounds = window->frame;
    const WindowShot shot = co_await dependency<Desktop>().captureWindow(window->id);
    // The frame from the last `refresh` may be out of date; the shot brings the one that belongs
    // to its pixels.
    captureBounds = shot.frame;
    co_return atTwiceThePoints(shot.pixels, shot.frame.size());
}

Task<CaptureEngine::Shot> CaptureEngine::screenshotDisplay(QPointF containing)
{
    if (displays.isEmpty())
        co_await refresh(false);
    if (displays.isEmpty())
        throw CaptureError::invalid(noScreen);

    // A point on no display, such as one in a gap between two, falls back to the main display, and
    // to the first listed one if the main display is not in the list.
    auto display = std::ranges::find_if(displays, [&](const Display& one) { return holds(one.bounds, containing); });
    if (display == displays.end())
        display = std::ranges::find(displays, dependency<Desktop>().mainDisplayID(), &Display::id);
    const QRectF bounds = (display == displays.end() ? displays.first() : *display).bounds;
    co_return Shot{co_await screenshotOf(bounds), bounds};
}

std::optional<QRectF> CaptureEngine::windowRectOnDisplay() const
{
    const Desktop& desktop = dependency<Desktop>();
    const QList<DesktopWindow> current = desktop.windows();
    const auto window = std::ranges::find(current, windowID, &DesktopWindow::id);
    // The position comes from the desktop's current windows, as the listed frame may be old, but
    // the window must also still be among the listed ones.
    if (window == current.end() || !selectedWindow())
        return std::nullopt;
    const auto display = desktop.displayAt(window->frame.center());
    return display ? std::optional(clipped(window->frame, *display, noWindow)) : std::nullopt;
}

QRectF CaptureEngine::screenRect() const
{
    const auto display = selectedDisplay() ? dependency<Desktop>().display(displayID) : std::nullopt;
    if (!display)
        throw CaptureError::invalid(noScreen);
    if (source != SourceKind::area)
        return display->bounds;
    // The area is relative to its display: one at (10, 20) on a display that begins at (1920, 0)
    // lies at (1930, 20) globally.
    return clipped(area.translated(display->bounds.topLeft()), *display,
                   "The custom area must be inside the selected screen.");
}

Task<Image> CaptureEngine::screenshotOf(QRectF rect) const
{
    const OwnWindows own = includeOwnPanels ? OwnWindows::panels : OwnWindows::none;
    co_return atTwiceThePoints(co_await dependency<Desktop>().captureScreen(rect, own), rect.size());
}

std::optional<Image> CaptureEngine::crop(const Image& image, const QRectF& showing, const QRectF& to)
{
    if (!(showing.width() > 0) || image.isNull())
        return std::nullopt;
    // An image 1600 pixels wide that shows 800 points has scale 2, so a part 10 points from the
    // left edge and 50 wide begins at pixel 20 and is 100 wide. The width gives the scale for both
    // directions.
    const double scale = image.width() / showing.width();
    const QRectF wanted((to.topLeft() - showing.topLeft()) * scale, to.size() * scale);
    // Rounds outwards to whole pixels, then drops what lies beyond the image; a part entirely
    // outside gives nothing.
    const QRect part = wanted.toAlignedRect() & QRect({}, image.size());
    if (part.isEmpty())
        return std::nullopt;
    return Image(part.size(), [=] { return image.pixels().copy(part); });
}

} // namespace lumagrid
