#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

namespace lumagrid {

/// What a run shows on screen: a panel with a countdown or a message, and the outline of the captured area. Neither
/// takes the focus. `stop` is called whenever the user presses the panel's "Stop capture".
class CaptureOverlay {
public:
    /// `note` is said below the time.
    void showCountdown(qint64 seconds, quint32 displayID, std::function<void()> stop, const QString& note = {});
    void showMessage(const QString& message, quint32 displayID, std::function<void()> stop);
    void hidePanel() { m_panel.reset(); }
    /// `area` is in points from the top left of the display.
    void showOutline(const QRectF& area, quint32 displayID);
    void hideAll();

private:
    /// Hides a window at once and deletes it later, as its own button may be what dropped it.
    struct Dismiss {
        void operator()(QWidget* window) const;
    };

    void present(const QString& title, const QString& message, quint32 displayID, std::function<void()> stop);

    std::unique_ptr<QWidget, Dismiss> m_panel;
    std::unique_ptr<QWidget, Dismiss> m_outline;
};

} // namespace lumagrid
