#pragma once

#include "../BasicDesktop.h"
#include "FrameStream.h"
#include "PortalSession.h"

#include <QHash>
#include <QTimer>

namespace lumagrid {

/// The desktop of a Wayland session, through its portals: the screen and the keyboard once the person agrees, in a
/// session that lasts as long as a run.
class WaylandDesktop : public BasicDesktop {
public:
    /// The answer to the system's dialog is kept in `tokenFile`, so that a later run asks nothing for the screen.
    explicit WaylandDesktop(QString tokenFile);
    ~WaylandDesktop() override;

    std::optional<QString> whyMissing(Permission permission) const override;
    QString purpose(Permission permission) const override;
    std::optional<QString> limits(Permission permission) const override;
    std::optional<QString> permissionsAdvice() const override;

    /// Named as the compositor names them where it tells, as Xwayland's own names tell nothing.
    QList<Display> displays() const override;
    QList<DesktopWindow> windows() const override;
    std::optional<DesktopWindow> activeWindow() const override;
    bool activateWindow(quint32) override { return false; }

    Task<QImage> captureScreen(QRectF rect, OwnWindows own) override;
    Task<WindowShot> captureWindow(quint32 id) override;

    void pressKey(KeyStroke stroke) override;
    Watch grabHotKey(KeyStroke, std::function<void()>) override { return {}; }
    Watch watchKeys(std::function<void(KeyStroke)> handler) override;
    Watch watchClicks(std::function<void(QPointF, quint64)> handler) override;
    Task<QList<Control>> controlsAt(QPointF, int) override { co_return {}; }
    Watch watchEvents(std::function<void(DesktopEvent)> handler) override;

    Task<Watch> shareScreen(bool keys, quint32 window) override;
    bool choosesWindows() const override { return true; }
    Task<std::optional<quint32>> chooseWindow() override;
    QString howWindowsAreListed() const override;
    std::optional<QString> keyboardAdvice(bool raisesTarget) const override;
    std::optional<QString> whyNoClickCapture() const override;
    bool sharingWouldAsk() const override;
    bool remembersSharing() const override;
    void forgetSharing() override;
    std::optional<QString> sharingNote() const override;

private:
    /// The desktops whose portals are known to ask, or not, in their own ways.
    enum class Kind { gnome, kde, other };
    static Kind kindOfDesktop();

    /// The portal's session and its streams, for as long as a run keeps them.
    struct Sharing {
        std::shared_ptr<wayland::PortalSession> session;
        QList<std::pair<wayland::SharedStream, std::shared_ptr<wayland::FrameStream>>> streams;
        /// Of a run that captures a chosen window, whose session then shares the keyboard alone: that window's.
        std::shared_ptr<Sharing> window;
        /// An end before the person's answer is the answer, which the caller hears of already.
        bool isShared = false;
        bool hasEnded = false;
        /// For each stream, the newest frame when this run last posted a key, until a screenshot has waited for the
        /// frame that answers it.
        QHash<const wayland::FrameStream*, quint64> framesBeforeKey;
    };

    /// The window that the person chose in the system's dialog, shared until it closes or another is chosen.
    struct ChosenWindow {
        DesktopWindow window;
        std::shared_ptr<Sharing> sharing;
    };

    /// The run's session, or else one of the displays alone.
    Task<std::shared_ptr<Sharing>> sharingForShot();
    Task<std::shared_ptr<Sharing>> openSharing(wayland::PortalSession::Options options);
    void ended(const std::shared_ptr<Sharing>& sharing, DesktopEvent why);
    /// Of the last answer about the displays; empty for none.
    QString storedToken() const;
    /// The newest frame of the stream, or the one that answers the key that the run posted last.
    Task<wayland::Frame> currentFrame(std::shared_ptr<wayland::FrameStream> stream);

    QString m_tokenFile;
    std::weak_ptr<Sharing> m_sharing;
    std::shared_ptr<Sharing> m_idle;
    bool m_openingIdle = false;
    std::optional<ChosenWindow> m_window;
    quint32 m_windowsChosen = 0;
    QTimer m_idleEnd;
    class OurWindowsAside;
    std::unique_ptr<OurWindowsAside> m_aside;
    QTimer m_showOurs;
    class OurWindowsGone;
    std::unique_ptr<OurWindowsGone> m_gone;
    Watchers<DesktopEvent> m_sharingEvents;
    TaskScope m_ending;
    Kind m_kind;
    mutable QStringList m_namedScreens;
    mutable QHash<QPoint, QString> m_monitorNames;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace lumagrid
