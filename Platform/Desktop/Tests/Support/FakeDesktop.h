#pragma once

#include <Desktop/Desktop.h>
#include <Flow/Promise.h>

#include <QColor>
#include <QHash>

namespace lumagrid {

/// A desktop that a test lays out, plays the user of, and reads the log of. It starts with every permission, one small
/// display and no windows.
class FakeDesktop : public Desktop {
public:
    /// Registers a new one for the rest of the test.
    static FakeDesktop& install() { return useDependency<Desktop, FakeDesktop>(); }

    // The scene.
    bool screenRecording = true;
    bool accessibility = true;
    /// What it says of accessibility where that gives less than its name promises, and of asking before it shares.
    std::optional<QString> accessibilityLimits;
    std::optional<QString> sharing;
    QList<Display> displayList{{1, "Main Display", {0, 0, 320, 200}}};
    /// From front to back.
    QList<DesktopWindow> windowList;
    quint32 activeWindowID = 0;
    /// Whether `activateWindow` changes `activeWindowID`.
    bool grantsFocus = true;
    /// Screenshots have one pixel per point: the windows in their colours, white by default, on the wallpaper.
    QColor wallpaper = Qt::darkCyan;
    QHash<quint32, QColor> windowColors;
    QPointF pointer;
    /// What lies under every point.
    QList<Control> controls;
    bool hotKeyTaken = false;
    ThermalState thermal = ThermalState::nominal;
    /// When not empty, `windows` fails with this message; likewise the screenshots.
    QString listFailure;
    QString captureFailure;
    /// When not empty, screenshots fail with this as a desktop does that sends no picture in time.
    QString noPicture;
    /// When set, a screenshot shows the moment it was asked for but arrives only once this has ended.
    std::function<Task<>()> captureDelay;
    /// What the user chooses in every file panel; none cancels.
    QStringList chosenPaths;

    // The user and the system.
    void click(QPointF point, quint64 modifiers = 0);
    /// Reaches the hot key if it is that, and the key watchers.
    void type(KeyStroke stroke);
    void send(DesktopEvent event) { m_eventWatchers.notify(event); }

    // The log.
    int captureCount = 0;
    OwnWindows lastOwnWindows = OwnWindows::none;
    QList<KeyStroke> pressedKeys;
    QList<quint32> activatedWindows;
    int applicationActivations = 0;
    QList<FilePanel> shownPanels;
    QList<QStringList> revealed;
    QStringList openedFolders;
    bool isWatchingClicks() const { return !m_clickWatchers.isEmpty(); }
    bool isWatchingKeys() const { return !m_keyWatchers.isEmpty(); }
    bool hasHotKey() const { return !m_hotKeys.isEmpty(); }

    std::optional<QString> whyMissing(Permission permission) const override;
    QString purpose(Permission permission) const override;
    std::optional<QString> limits(Permission permission) const override;
    std::optional<QString> permissionsAdvice() const override;
    QString howWindowsAreListed() const override { return "Open a window, then refresh."; }
    std::optional<QString> keyboardAdvice(bool raisesTarget) const override;
    std::optional<QString> sharingNote() const override { return sharing; }
    QList<Display> displays() const override { return displayList; }
    QList<DesktopWindow> windows() const override;
    std::optional<DesktopWindow> activeWindow() const override { return window(activeWindowID); }
    bool activateWindow(quint32 id) override;
    void activateApplication() override { ++applicationActivations; }
    Task<QImage> captureScreen(QRectF rect, OwnWindows own) override;
    Task<WindowShot> captureWindow(quint32 id) override;
    QPointF pointerPosition() const override { return pointer; }
    void pressKey(KeyStroke stroke) override { pressedKeys.append(stroke); }
    Watch grabHotKey(KeyStroke stroke, std::function<void()> handler) override;
    Watch watchKeys(std::function<void(KeyStroke)> handler) override { return m_keyWatchers.add(handler); }
    Watch watchClicks(std::function<void(QPointF, quint64)> handler) override { return m_clickWatchers.add(handler); }
    Task<QList<Control>> controlsAt(QPointF, int limit) override { co_return controls.mid(0, limit); }
    Watch watchEvents(std::function<void(DesktopEvent)> handler) override { return m_eventWatchers.add(handler); }
    ThermalState thermalState() const override { return thermal; }
    Task<QStringList> chooseFiles(FilePanel panel) override;
    Task<std::optional<QString>> chooseFolder(FilePanel panel) override;
    Task<std::optional<QString>> chooseSaveFile(FilePanel panel) override { return chooseFolder(panel); }
    void reveal(const QStringList& paths) override { revealed.append(paths); }
    void openFolder(const QString& path) override { openedFolders.append(path); }

private:
    std::optional<DesktopWindow> window(quint32 id) const;
    void checkScreenAccess(const QString& failure) const;
    Task<QImage> paint(QRectF rect, QList<DesktopWindow> windows);

    Watchers<KeyStroke> m_hotKeys;
    Watchers<KeyStroke> m_keyWatchers;
    Watchers<QPointF, quint64> m_clickWatchers;
    Watchers<DesktopEvent> m_eventWatchers;
};

} // namespace lumagrid
