/*
 * Answers the desktop's questions from public fields that a test sets, and records what was asked
 * of it in others. Simulated input goes the other way: `click` and `type` notify the handlers
 * registered through the watch methods. Screen access passes through `checkScreenAccess`, so a
 * missing permission or a set failure message ends a listing or a screenshot with an exception.
 * Both kinds of screenshot are composed by `paint` from the window list.
 */
#include "FakeDesktop.h"

#include <Storage/Error.h>

#include <QPainter>

namespace lumagrid {

void FakeDesktop::click(QPointF point, quint64 modifiers)
{
    // Set before the watchers run, so that a handler which asks for the pointer position gets the
    // point of this click.
    pointer = point;
    m_clickWatchers.notify(point, modifiers);
}

void FakeDesktop::type(KeyStroke stroke)
{
    m_hotKeys.notify(stroke);
    m_keyWatchers.notify(stroke);
}

std::optional<QString> FakeDesktop::whyMissing(Permission permission) const
{
    // Whatever is not screen recording is treated as accessibility.
    if (permission == Permission::screenRecording ? screenRecording : accessibility)
        return std::nullopt;
    return permission == Permission::screenRecording ? "The desktop shares no screen." : "The desktop takes no keys.";
}

QString FakeDesktop::purpose(Permission permission) const
{
    return permission == Permission::screenRecording ? "Screenshots." : "Keys and clicks.";
}

std::optional<QString> FakeDesktop::limits(Permission permission) const
{
    return permission == Permission::accessibility ? accessibilityLimits : std::nullopt;
}

std::optional<QString> FakeDesktop::permissionsAdvice() const
{
    if (screenRecording && accessibility)
        return std::nullopt;
    return QString("Grant what is missing.");
}

std::optional<QString> FakeDesktop::keyboardAdvice(bool raisesTarget) const
{
    return raisesTarget ? std::nullopt : std::optional<QString>("Click the window for the key.");
}

// The missing permission is reported ahead of `failure`, so with both set the test sees the
// permission's message.
void FakeDesktop::checkScreenAccess(const QString& failure) const
{
    if (const auto reason = whyMissing(Permission::screenRecording))
        throw Error(*reason);
    if (!failure.isEmpty())
        throw Error(failure);
}

QList<DesktopWindow> FakeDesktop::windows() const
{
    checkScreenAccess(listFailure);
    return windowList;
}

// Searches the list directly and not through `windows`, so the active window and activation still
// work without screen access.
std::optional<DesktopWindow> FakeDesktop::window(quint32 id) const
{
    for (const DesktopWindow& window : windowList) {
        if (window.id == id)
            return window;
    }
    return std::nullopt;
}

// The request is logged even for an unknown window. With `grantsFocus` off the result is still
// true though the active window stays: success here does not mean focus.
bool FakeDesktop::activateWindow(quint32 id)
{
    activatedWindows.append(id);
    if (!window(id))
        return false;
    if (grantsFocus)
        activeWindowID = id;
    return true;
}

Task<QImage> FakeDesktop::paint(QRectF rect, QList<DesktopWindow> windows)
{
    checkScreenAccess(captureFailure);
    if (!noPicture.isEmpty())
        throw NoPicture(noPicture);
    // Counts only the shots that got past the failures above.
    ++captureCount;
    QImage pixels(rect.size().toSize(), QImage::Format_RGB32);
    pixels.fill(wallpaper);
    // The list runs from front to back, so it is painted in reverse and front windows cover those
    // behind. Frames are shifted to the picture's origin: a window at (50, 40) in a shot of (10,
    // 10) lands at (40, 30).
    for (auto window = windows.crbegin(); window != windows.crend(); ++window)
        QPainter(&pixels).fillRect(window->frame.translated(-rect.topLeft()),
                                   windowColors.value(window->id, Qt::white));
    // The pixels are finished before the wait, so changes to the scene during it do not show.
    if (const auto delay = captureDelay)
        co_await delay();
    co_return pixels;
}

Task<QImage> FakeDesktop::captureScreen(QRectF rect, OwnWindows own)
{
    lastOwnWindows = own;
    if (!displayAt(rect.center()))
        throw Error("The display is gone.");
    co_return co_await paint(rect, windowList);
}

// Only the window itself is painted, so nothing in front covers it. `found` is a copy, which keeps
// the returned frame the one that was painted, even if the list changes during a delay.
Task<WindowShot> FakeDesktop::captureWindow(quint32 id)
{
    const auto found = window(id);
    if (!found)
        throw Error("The window is closed or minimised.");
    co_return WindowShot{co_await paint(found->frame, {*found}), found->frame};
}

// An empty watch tells the caller that the key is taken. Otherwise the handler sits among all hot
// keys and filters for its own stroke.
Watch FakeDesktop::grabHotKey(KeyStroke stroke, std::function<void()> handler)
{
    if (hotKeyTaken)
        return {};
    return m_hotKeys.add([=](KeyStroke typed) {
        if (typed == stroke)
            handler();
    });
}

Task<QStringList> FakeDesktop::chooseFiles(FilePanel panel)
{
    shownPanels.append(panel);
    co_return chosenPaths;
}

Task<std::optional<QString>> FakeDesktop::chooseFolder(FilePanel panel)
{
    // Goes through `chooseFiles`, which logs the panel; no chosen path means cancelled.
    const QStringList paths = co_await chooseFiles(panel);
    co_return paths.isEmpty() ? std::nullopt : std::optional(paths.first());
}

} // namespace lumagrid
