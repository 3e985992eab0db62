#include "WaylandParts.h"

#include "../OwnWindows.h"

#include <Flow/Clock.h>

namespace lumagrid {

using namespace wayland;

namespace {

/// How long our windows stay invisible after a screenshot, in case another follows.
constexpr double showOursAfter = 0.15;

} // namespace

QList<WaylandDesktop::OurWindowsAside::Look> WaylandDesktop::OurWindowsAside::add(QRectF rect, OwnWindows own)
{
    const QList<QWindow*> panels = ownPanels();
    QList<Look> added;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const bool kept = own == OwnWindows::panels && panels.contains(window);
        if (!window->isVisible() || !window->handle() || window->opacity() == 0
            || !window->frameGeometry().intersects(rect.toAlignedRect()) || kept)
            continue;
        if (QWidget* widget = QWidget::find(window->winId()))
            added.append({widget->grab().toImage(), QRectF(window->geometry())});
        m_windows.append({window, window->opacity()});
        window->setOpacity(0);
    }
    if (!added.isEmpty())
        QGuiApplication::sync();
    return added;
}

bool WaylandDesktop::OurWindowsAside::showsAny(const QList<Look>& looks, const QImage& frame, QRectF bounds)
{
    constexpr int samples = 6;
    const double scale = frame.width() / bounds.width();
    return std::ranges::any_of(looks, [&](const Look& look) {
        int same = 0, seen = 0;
        for (int row = 1; row <= samples; ++row) {
            for (int column = 1; column <= samples; ++column) {
                const QPointF offset(look.place.width() * column / (samples + 1),
                                     look.place.height() * row / (samples + 1));
                const QPoint inFrame = ((look.place.topLeft() + offset - bounds.topLeft()) * scale).toPoint();
                const QPoint inLook = (offset * look.pixels.devicePixelRatio()).toPoint();
                if (!frame.rect().contains(inFrame) || !look.pixels.rect().contains(inLook))
                    continue;
                ++seen;
                same += (frame.pixel(inFrame) & 0xffffff) == (look.pixels.pixel(inLook) & 0xffffff);
            }
        }
        return seen > 0 && same * 10 >= seen * 9;
    });
}

void WaylandDesktop::OurWindowsAside::restore()
{
    for (const auto& [window, opacity] : std::exchange(m_windows, {})) {
        if (window)
            window->setOpacity(opacity);
    }
}

Task<QImage> WaylandDesktop::captureScreen(QRectF rect, OwnWindows own)
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    const std::shared_ptr<Sharing> sharing = co_await sharingForShot();
    const auto shown = std::ranges::find_if(sharing->streams, [&](const auto& entry) {
        return !entry.first.isWindow && holds(inPoints(entry.first.bounds), rect.center());
    });
    if (shown == sharing->streams.end())
        throw Error("That display is not among those shared with Lumagrid.");
    const QRectF bounds = inPoints(shown->first.bounds);
    const std::shared_ptr<FrameStream> stream = shown->second;

    Frame frame = stream->newest();
    if (frame.serial == 0)
        frame = co_await stream->frameAfter(0, firstFrameTime);
    // Shown again only a moment after the last screenshot: hiding them anew at once would change nothing on the
    // screen, and no frame would come.
    m_showOurs.stop();
    if (own == OwnWindows::panels)
        m_aside->restore();
    const QList<OurWindowsAside::Look> looks = m_aside->add(rect, own);
    const bool hidden = !looks.isEmpty();
    // A still screen sends no frame, so the newest one is the screen now unless something was asked of it since:
    // a key that this run posted, or a window of ours made invisible or gone.
    const auto key = sharing->framesBeforeKey.find(stream.get());
    const bool keyOwed = key != sharing->framesBeforeKey.end();
    const quint64 beforeKey = keyOwed ? *key : 0;
    if (keyOwed)
        sharing->framesBeforeKey.erase(key);
    const bool goneOwed =
        frame.arrival < m_gone->last + compositorLag && monotonicSeconds() < m_gone->last + compositorLag + stillTime;
    {
        // Also when the screenshot is cancelled.
        const std::shared_ptr<void> showAgain(nullptr, [this](void*) { m_showOurs.start(int(showOursAfter * 1000)); });
        if (hidden) {
            // Making our windows invisible changes the screen, so a frame without them comes.
            frame = co_await stream->settledFrameAfter(frame.serial,
                                                       {longestSettle, settleTime, compositorLag, longestSettle});
            // A busy compositor may be later still.
            for (int late = 0; late < 10 && OurWindowsAside::showsAny(looks, frame.pixels, bounds); ++late)
                frame = co_await stream->frameAfter(frame.serial, longestSettle);
        } else if (keyOwed) {
            frame = co_await stream->settledFrameAfter(beforeKey, {keyAnswerTime, settleTime, 0, longestSettle});
        } else if (goneOwed) {
            frame = co_await stream->settledFrameAfter(frame.serial, {stillTime, settleTime, 0, longestSettle});
        }
    }
    // Some compositors send nothing of a display that they share, such as a virtual one.
    if (frame.pixels.isNull())
        throw NoPicture("The display sent no picture within a second of being shared.");
    const double scale = frame.pixels.width() / bounds.width();
    const QRect part =
        QRectF((rect.topLeft() - bounds.topLeft()) * scale, rect.size() * scale).toAlignedRect() & frame.pixels.rect();
    co_return frame.pixels.copy(part);
}

Task<WindowShot> WaylandDesktop::captureWindow(quint32 id)
{
    if (!m_window || m_window->window.id != id)
        throw Error("The window is closed or no longer shared.");
    // Kept while the frame comes, even if the window closes meanwhile.
    const std::shared_ptr<Sharing> sharing = m_window->sharing;
    const QPointF origin = m_window->window.frame.topLeft();
    const Frame frame = co_await currentFrame(sharing->streams.value(0).second);
    if (frame.pixels.isNull())
        throw NoPicture("The window sent no picture within a second of being shared.");
    co_return WindowShot{frame.pixels, QRectF(origin, inPoints(frame.pixels.rect()).size())};
}

Task<Frame> WaylandDesktop::currentFrame(std::shared_ptr<FrameStream> stream)
{
    Frame frame = stream->newest();
    if (frame.serial == 0)
        frame = co_await stream->frameAfter(0, firstFrameTime);
    if (const std::shared_ptr<Sharing> run = m_sharing.lock()) {
        if (const auto key = run->framesBeforeKey.find(stream.get()); key != run->framesBeforeKey.end()) {
            const quint64 beforeKey = *key;
            run->framesBeforeKey.erase(key);
            frame = co_await stream->settledFrameAfter(beforeKey, {keyAnswerTime, settleTime, 0, longestSettle});
        }
    }
    co_return frame;
}

} // namespace lumagrid
