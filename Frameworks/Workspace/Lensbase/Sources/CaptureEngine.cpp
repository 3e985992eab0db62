/*
 * Keeps the lists of displays and windows, the selection among them and their thumbnails, and
 * answers questions about the selected source. `refresh` fills the lists, and `selectedDisplay`
 * and `selectedWindow` look the chosen ids up in them, so a source that is gone from the lists
 * counts as unselected even though its id is still stored. Names, focus and the window under a
 * point are asked of the desktop directly and can be newer than the lists.
 */
#include "CaptureEngine.h"

#include <Flow/Background.h>
#include <Imaging/Scaling.h>

namespace lumagrid {

namespace {

constexpr int thumbnailWidth = 240;
constexpr int thumbnailedWindows = 20;

// Returns a copy, which stays valid when a later `refresh` replaces the list.
template <class Entry> std::optional<Entry> numbered(const QList<Entry>& entries, quint32 id)
{
    const auto found = std::ranges::find(entries, id, &Entry::id);
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

Task<Image> thumbnail(QImage pixels, QSizeF points)
{
    // A display of 1920 × 1080 points gives 240 × 135. The lower bounds prevent a division by zero
    // and a height of 0 for very flat or empty sources.
    const int height = qMax(1, int(points.height() * thumbnailWidth / qMax(points.width(), 1.0)));
    return background([=] { return Image(scaled(pixels, {thumbnailWidth, height})); });
}

} // namespace

bool CaptureEngine::isLargeEnough(const DesktopWindow& window)
{
    return window.frame.width() > 50 && window.frame.height() > 50;
}

Task<> CaptureEngine::refresh(bool keepSelection)
{
    checkCancellation();
    const Desktop& desktop = dependency<Desktop>();
    windows = desktop.windows();
    // Small windows are dropped before the selection is checked, so a selected window that shrank
    // to 50 points or less in either direction counts as gone.
    windows.removeIf(std::not_fn(isLargeEnough));
    displays = desktop.displays();
    if (keepSelection)
        co_return;
    if (!selectedDisplay())
        displayID = displays.isEmpty() ? desktop.mainDisplayID() : displays.first().id;
    // An empty list yields a default-made entry here instead of an invalid access.
    if (!selectedWindow())
        windowID = windows.value(0).id;
}

Task<> CaptureEngine::refreshThumbnails()
{
    Desktop& desktop = dependency<Desktop>();
    // Copies, as a refresh may come in between. A source that fails keeps the thumbnail it had. A thumbnail is not
    // worth the system's dialog, which would come when the screen is shown.
    for (const Display& display : desktop.sharingWouldAsk() ? QList<Display>() : QList(displays)) {
        try {
            QImage pixels = co_await desktop.captureScreen(display.bounds, OwnWindows::none);
            displayThumbnails.insert(display.id, co_await thumbnail(std::move(pixels), display.bounds.size()));
        } catch (const std::exception&) {
            continue;
        }
    }
    // Only the first 20 windows are captured, one after the other, which bounds the work. `mid`
    // makes a list of its own, so a `refresh` during a wait does not disturb the loop.
    for (const DesktopWindow& window : windows.mid(0, thumbnailedWindows)) {
        try {
            const WindowShot shot = co_await desktop.captureWindow(window.id);
            windowThumbnails.insert(window.id, co_await thumbnail(shot.pixels, shot.frame.size()));
        } catch (const std::exception&) {
            continue;
        }
    }
}

std::optional<Display> CaptureEngine::selectedDisplay() const
{
    return numbered(displays, displayID);
}

std::optional<DesktopWindow> CaptureEngine::selectedWindow() const
{
    return numbered(windows, windowID);
}

void CaptureEngine::choose(const Choice& choice)
{
    source = choice.source;
    if (choice.displayID != 0)
        displayID = choice.displayID;
    // Unlike the display, a window of 0 is taken over and clears the selection.
    windowID = choice.windowID;
    autofocus = choice.autofocus;
    area = choice.area;
}

bool CaptureEngine::selectedSourceAvailable() const
{
    // A custom area depends on its display, so it is checked like a whole screen.
    return source == SourceKind::window ? selectedWindow().has_value() : selectedDisplay().has_value();
}

QString CaptureEngine::sourceLabel() const
{
    if (source == SourceKind::window) {
        const auto window = selectedWindow();
        return window ? windowLabel(*window) : "Window";
    }
    // Fractions are cut off: an area of 800.7 × 600 points reads "800 × 600".
    if (source == SourceKind::area)
        return QString("Custom Area · %1 × %2").arg(qint64(area.width())).arg(qint64(area.height()));
    return displayName(displayID);
}

QString CaptureEngine::displayName(quint32 displayID)
{
    // Asks the desktop and not the list, so the name is found before the first `refresh` too. A
    // display that is gone is called by its number, as in "Display 3".
    const auto display = dependency<Desktop>().display(displayID);
    return display ? display->name : QString("Display %1").arg(displayID);
}

QString CaptureEngine::windowLabel(const DesktopWindow& window)
{
    const QString application = window.application.isEmpty() ? "App" : window.application;
    return window.title.isEmpty() ? application : application + " — " + window.title;
}

std::optional<CaptureEngine::WindowFrame> CaptureEngine::windowFrame(QPointF at)
{
    try {
        // The first match wins, so the desktop's order decides between overlapping windows. Small
        // ones are passed over in favour of a larger one beneath, and a failure to list the
        // windows counts as no window.
        for (const DesktopWindow& window : dependency<Desktop>().windows()) {
            if (isLargeEnough(window) && holds(window.frame, at))
                return WindowFrame{window.frame, window.application};
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::nullopt;
}

bool CaptureEngine::focusTarget() const
{
    // A screen or an area has nothing to bring forward, so this succeeds at once. For a window,
    // false also means that `autofocus` is off or that the window is no longer listed.
    if (source != SourceKind::window)
        return true;
    return autofocus && selectedWindow() && dependency<Desktop>().activateWindow(windowID);
}

bool CaptureEngine::targetIsFrontmost() const
{
    if (source != SourceKind::window)
        return true;
    const auto target = selectedWindow();
    const Desktop& desktop = dependency<Desktop>();
    const auto active = desktop.activeWindow();
    // A desktop on which the person chooses windows names no other program's: it tells only that the keyboard is
    // not ours.
    if (target && !active && desktop.choosesWindows())
        return true;
    if (!target || !active)
        return false;
    // Another window of the same program, such as a dialog, counts as the target. A process of 0
    // is excluded, or two windows without a known process would match each other.
    return active->id == target->id || (target->processID != 0 && active->processID == target->processID);
}

quint32 CaptureEngine::targetDisplayID() const
{
    // A window's display is found by its centre. For other sources, or when the centre is on no
    // display, the chosen display is the answer.
    const auto window = source == SourceKind::window ? selectedWindow() : std::nullopt;
    const auto display = window ? dependency<Desktop>().displayAt(window->frame.center()) : std::nullopt;
    return display ? display->id : displayID;
}

} // namespace lumagrid
