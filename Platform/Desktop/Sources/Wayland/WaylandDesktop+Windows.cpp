#include "WaylandParts.h"

#include "../AccessibleObject.h"

#include <Flow/Background.h>

namespace lumagrid {

using namespace wayland;

namespace {

/// The windows on screen that the accessibility bus knows, with their sizes but not where they are. Blocks.
QList<DesktopWindow> accessibleWindows()
{
    using Role = AccessibleObject::Role;
    QList<DesktopWindow> windows;
    for (const AccessibleObject& application : AccessibleObject::applications()) {
        const std::vector<AccessibleObject> frames = application.children();
        const auto facts = AccessibleObject::facts(
            frames, AccessibleObject::roleFact | AccessibleObject::stateFact | AccessibleObject::extentsFact);
        for (size_t index = 0; index < frames.size(); ++index) {
            const AccessibleObject::Facts& fact = facts[index];
            const bool isWindow = fact.role == Role::frame || fact.role == Role::window || fact.role == Role::dialog;
            if (isWindow && fact.isShowing) {
                windows.append(
                    {0, QRectF(QPointF(), fact.extents.size()), frames[index].name(), application.program().name, 0});
            }
        }
    }
    return windows;
}

} // namespace

std::optional<double> wayland::shadowAround(QSize pixels, QSizeF size)
{
    // As wide as the shadow that a stream leaves out on each side, and as much wider than high give or take its offset.
    constexpr double widestShadow = 100, unevenness = 16;
    std::optional<double> narrowest;
    for (const int scale : {1, 2, 3}) {
        const QSizeF extra = size * scale - QSizeF(pixels);
        const bool fits = extra.width() > -1 && extra.height() > -1 && extra.width() < 2 * widestShadow * scale + 1
            && extra.height() < 2 * widestShadow * scale + 1
            && qAbs(extra.width() - extra.height()) <= unevenness * scale;
        const double shadow = std::max(0.0, std::max(extra.width(), extra.height()) / scale);
        if (fits && (!narrowest || shadow < *narrowest))
            narrowest = shadow < 0.5 ? 0 : shadow;
    }
    return narrowest;
}

DesktopWindow wayland::namedWindow(quint32 id, QSize pixels)
{
    // The bus counts the shadow that a program draws around its window in the window's size, and the stream does not.
    // The window is the one that fits with the narrowest shadow, where no other fits as well.
    std::optional<DesktopWindow> best;
    std::optional<double> bestShadow;
    bool tied = false;
    for (const DesktopWindow& window : accessibleWindows()) {
        const auto shadow = shadowAround(pixels, window.frame.size());
        if (!shadow || (bestShadow && *shadow > *bestShadow))
            continue;
        tied = bestShadow && *shadow == *bestShadow;
        best = window;
        bestShadow = shadow;
    }
    DesktopWindow window = best && !tied
        ? *best
        : DesktopWindow{0, {}, QString("%1 × %2").arg(pixels.width()).arg(pixels.height()), "Window", 0};
    window.id = id;
    window.frame = inPoints(QRect(QPoint(), pixels));
    return window;
}

bool wayland::isStillShown(const DesktopWindow& window)
{
    return std::ranges::any_of(accessibleWindows(), [&](const DesktopWindow& shown) {
        return shown.title == window.title && shown.application == window.application;
    });
}

QList<DesktopWindow> WaylandDesktop::windows() const
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    if (!m_window)
        return {};
    // Wayland tells no program where another's window is, only its size, which follows the newest frame.
    DesktopWindow window = m_window->window;
    if (const QImage pixels = m_window->sharing->streams.value(0).second->newest().pixels; !pixels.isNull())
        window.frame.setSize(inPoints(pixels.rect()).size());
    return {window};
}

Task<std::optional<quint32>> WaylandDesktop::chooseWindow()
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    std::shared_ptr<Sharing> sharing;
    try {
        // Not remembered: the window stays shared for as long as it is the one chosen.
        sharing = co_await openSharing({.sources = SourceChoice::window, .remembered = false});
    } catch (const DialogCancelled&) {
        co_return std::nullopt;
    }
    const Frame first = co_await sharing->streams.value(0).second->frameAfter(0, firstFrameTime);
    const quint32 id = ++m_windowsChosen;
    m_window = ChosenWindow{co_await background([id, pixels = first.pixels.size()] { return namedWindow(id, pixels); }),
                            sharing};
    co_return id;
}

} // namespace lumagrid
