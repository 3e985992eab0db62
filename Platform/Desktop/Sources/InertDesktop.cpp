#include "InertDesktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumagrid {

QList<Display> InertDesktop::displays() const
{
    QList<Display> displays;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QString connector = screen->name();
        if (!m_screenNames.contains(connector))
            m_screenNames.append(connector);
        const auto id = quint32(m_screenNames.indexOf(connector) + 1);
        // Virtual and remote servers call their one output "screen" or "default", which tells the user nothing.
        QString name = connector;
        if (name.isEmpty() || name == "screen" || name == "default")
            name = QString("Display %1").arg(id);
        displays.append({id, name, screen->geometry()});
    }
    return displays;
}

} // namespace lumagrid
