#pragma once

#include "InertDesktop.h"

#include <QDeadlineTimer>
#include <QObject>

namespace lumagrid {

class SessionEvents;

/// What works in every graphical session, Wayland too: file panels, the file manager, sleep and lock.
class BasicDesktop : public InertDesktop {
public:
    using InertDesktop::InertDesktop;

    void activateApplication() override;
    QPointF pointerPosition() const override;

    Watch watchEvents(std::function<void(DesktopEvent)> handler) override;
    ThermalState thermalState() const override;

    Task<QStringList> chooseFiles(FilePanel panel) override;
    Task<std::optional<QString>> chooseFolder(FilePanel panel) override;
    Task<std::optional<QString>> chooseSaveFile(FilePanel panel) override;
    void reveal(const QStringList& paths) override;
    void openFolder(const QString& path) override;

private:
    std::shared_ptr<SessionEvents> m_events;
    mutable ThermalState m_thermalState = ThermalState::nominal;
    mutable QDeadlineTimer m_thermalStateExpiry;
    QObject m_pendingCalls;
};

} // namespace lumagrid
