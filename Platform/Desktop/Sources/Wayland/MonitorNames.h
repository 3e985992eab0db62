#pragma once

#include <QHash>
#include <QPoint>
#include <QString>

namespace lumagrid::wayland {

/// The names that the compositor gives its monitors, as its own settings show them, by the top left corner of each in
/// its logical pixels: empty where it tells none. GNOME's Mutter tells them on the session bus. Blocks, briefly.
QHash<QPoint, QString> monitorNames();

} // namespace lumagrid::wayland
