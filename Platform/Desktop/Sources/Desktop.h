#pragma once

#include "DesktopTypes.h"
#include "FilePanel.h"
#include "KeyStroke.h"
#include "Watch.h"

#include <Flow/Dependencies.h>
#include <Flow/Task.h>

namespace lumagrid {

/// Everything that the program asks of the user's desktop. Main thread only, and so are the handlers. Positions are in
/// points, which are Qt's logical pixels in its global coordinates. Failures are thrown as `Error`.
class Desktop {
public:
    virtual ~Desktop() = default;
    static std::shared_ptr<Desktop> liveValue();
    /// One that grants nothing and touches nothing.
    static std::shared_ptr<Desktop> testValue();

    /// A sentence on why this desktop does not give the permission; nothing when it does.
    virtual std::optional<QString> whyMissing(Permission permission) const = 0;
    bool isGranted(Permission permission) const { return !whyMissing(permission); }
    /// What the permission lets the program do on this desktop once it is there, in a sentence.
    virtual QString purpose(Permission permission) const = 0;
    /// What the permission does not give on this desktop however it is granted; nothing where it gives all it names.
    virtual std::optional<QString> limits(Permission permission) const
    {
        static_cast<void>(permission);
        return std::nullopt;
    }
    /// What the person can do about the permissions as they stand; nothing when there is nothing to do.
    virtual std::optional<QString> permissionsAdvice() const = 0;

    /// The main display first. Needs no permission.
    virtual QList<Display> displays() const = 0;
    std::optional<Display> display(quint32 id) const;
    std::optional<Display> displayAt(QPointF point) const;
    /// 0 when there is no display.
    quint32 mainDisplayID() const;

    /// The ordinary windows of other programs that are on screen, from front to back: no menus, docks or wallpaper.
    virtual QList<DesktopWindow> windows() const = 0;
    /// The window that has the keyboard, which may be one of ours.
    virtual std::optional<DesktopWindow> activeWindow() const = 0;
    /// Asks for the window to be raised and given the keyboard, without waiting; false when it is gone.
    virtual bool activateWindow(quint32 id) = 0;
    /// Brings this program's main window to the front.
    virtual void activateApplication() = 0;

    /// A rectangle of one display, at the display's own density and without the pointer.
    virtual Task<QImage> captureScreen(QRectF rect, OwnWindows own) = 0;
    /// One window alone, whatever covers it. Fails when it is closed or minimised.
    virtual Task<WindowShot> captureWindow(quint32 id) = 0;

    virtual QPointF pointerPosition() const = 0;
    /// Presses and releases the key with exactly these modifiers. A key that the keyboard lacks is skipped.
    virtual void pressKey(KeyStroke stroke) = 0;
    /// Takes the combination from every other program; empty when one of them has it already.
    [[nodiscard]] virtual Watch grabHotKey(KeyStroke stroke, std::function<void()> handler) = 0;
    /// Reports each key pressed anywhere, without taking it.
    [[nodiscard]] virtual Watch watchKeys(std::function<void(KeyStroke)> handler) = 0;
    /// Reports each press of a mouse button outside our own windows, with the modifier bits of `KeyStroke`.
    [[nodiscard]] virtual Watch watchClicks(std::function<void(QPointF, quint64 modifiers)> handler) = 0;
    /// The control under the point and then its ancestors, `limit` at most; none when its program does not answer.
    virtual Task<QList<Control>> controlsAt(QPointF point, int limit) = 0;

    /// Where the desktop shows a program the screen only while the person agrees: asks, through the system's dialog
    /// or a stored earlier answer, and keeps what the run captures shared for as long as the watch is kept: the
    /// displays, or the window `window` when it is not 0, and the keyboard too when `keys`. Throws with a sentence when
    /// refused. A desktop that needs no consent answers at once.
    virtual Task<Watch> shareScreen(bool keys, quint32 window)
    {
        static_cast<void>(keys);
        static_cast<void>(window);
        co_return Watch();
    }
    /// Whether the windows of other programs are not listed but chosen by the person in the system's own dialog.
    virtual bool choosesWindows() const { return false; }
    /// Where no window is listed, why, in a sentence: what the person does to have one.
    virtual QString howWindowsAreListed() const = 0;
    /// Asks the person for a window in the system's dialog. From then on `windows` lists it, in place of any chosen
    /// before, until it closes or its sharing is stopped. None when the dialog is cancelled.
    virtual Task<std::optional<quint32>> chooseWindow() { co_return std::nullopt; }
    /// What the person must do before a run for its keys to reach the right window; nothing when the run sees to it.
    /// `raisesTarget`: the run is to bring the window that it captures forward itself.
    virtual std::optional<QString> keyboardAdvice(bool raisesTarget) const = 0;
    /// Why this kind of desktop never shows a program the clicks made in other programs, whatever is granted;
    /// nothing where a permission decides.
    virtual std::optional<QString> whyNoClickCapture() const { return std::nullopt; }
    /// Whether a screenshot now would first show the system's dialog, which nothing but a deliberate step should.
    virtual bool sharingWouldAsk() const { return false; }
    /// Whether an earlier answer to the system's dialog is stored, so that the next run asks nothing.
    virtual bool remembersSharing() const { return false; }
    virtual void forgetSharing() {}
    /// How this desktop asks before it shares the screen, and what of the answer it keeps, in a sentence; nothing
    /// where it never asks, or cannot share at all.
    virtual std::optional<QString> sharingNote() const { return std::nullopt; }

    /// One change of the displays may be reported several times.
    [[nodiscard]] virtual Watch watchEvents(std::function<void(DesktopEvent)> handler) = 0;
    virtual ThermalState thermalState() const = 0;

    /// Existing files; none when the user cancels. Cancelling the task closes the panel, as for the next two.
    virtual Task<QStringList> chooseFiles(FilePanel panel) = 0;
    virtual Task<std::optional<QString>> chooseFolder(FilePanel panel) = 0;
    virtual Task<std::optional<QString>> chooseSaveFile(FilePanel panel) = 0;
    /// Shows the files or folders, selected, in the file manager.
    virtual void reveal(const QStringList& paths) = 0;
    virtual void openFolder(const QString& path) = 0;
};

} // namespace lumagrid
