#pragma once

#include "Desktop.h"

#include <Storage/Error.h>

namespace lumagrid {

/// A desktop that knows its displays, grants nothing for the given reason, and does nothing. Its words are those of a
/// desktop where an X11 session gives everything.
class InertDesktop : public Desktop {
public:
    explicit InertDesktop(QString reason) : m_reason(std::move(reason)) {}

    std::optional<QString> whyMissing(Permission) const override { return m_reason; }
    QString purpose(Permission permission) const override;
    std::optional<QString> permissionsAdvice() const override;
    QString howWindowsAreListed() const override;
    std::optional<QString> keyboardAdvice(bool raisesTarget) const override;
    QList<Display> displays() const override;

    QList<DesktopWindow> windows() const override { throw Error(m_reason); }
    std::optional<DesktopWindow> activeWindow() const override { return std::nullopt; }
    bool activateWindow(quint32) override { return false; }
    void activateApplication() override {}

    Task<QImage> captureScreen(QRectF, OwnWindows) override { throw Error(m_reason); }
    Task<WindowShot> captureWindow(quint32) override { throw Error(m_reason); }

    QPointF pointerPosition() const override { return {}; }
    void pressKey(KeyStroke) override { throw Error(m_reason); }
    Watch grabHotKey(KeyStroke, std::function<void()>) override { return {}; }
    Watch watchKeys(std::function<void(KeyStroke)>) override { throw Error(m_reason); }
    Watch watchClicks(std::function<void(QPointF, quint64)>) override { throw Error(m_reason); }
    Task<QList<Control>> controlsAt(QPointF, int) override { co_return {}; }

    Watch watchEvents(std::function<void(DesktopEvent)>) override { return {}; }
    ThermalState thermalState() const override { return ThermalState::nominal; }

    Task<QStringList> chooseFiles(FilePanel) override { co_return {}; }
    Task<std::optional<QString>> chooseFolder(FilePanel) override { co_return std::nullopt; }
    Task<std::optional<QString>> chooseSaveFile(FilePanel) override { co_return std::nullopt; }
    void reveal(const QStringList&) override {}
    void openFolder(const QString&) override {}

private:
    QString m_reason;
    /// Every screen seen so far; a display's number is its place here.
    mutable QStringList m_screenNames;
};

} // namespace lumagrid
