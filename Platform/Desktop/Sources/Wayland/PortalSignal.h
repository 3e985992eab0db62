#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace lumagrid::wayland {

/// Hears one signal of the portal. Qt D-Bus delivers signals only to members that moc has seen.
class PortalSignal : public QObject {
    Q_OBJECT
public:
    std::function<void(uint, QVariantMap)> handler;

public Q_SLOTS:
    void response(uint code, const QVariantMap& results) { handler(code, results); }
    void closed() { handler(0, {}); }
};

} // namespace lumagrid::wayland
