#include "InertDesktop.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace lumagrid {

QString InertDesktop::purpose(Permission permission) const
{
    return permission == Permission::screenRecording
        ? "Takes screenshots of displays, windows and areas."
        : "Notices clicks, names the clicked controls and presses keys for you.";
}

std::optional<QString> InertDesktop::permissionsAdvice() const
{
    return QString("Both come with an X11 session. Log out, choose the X11 (or Xorg) session on the login screen, and "
                   "start Lumagrid again.");
}

QString InertDesktop::howWindowsAreListed() const
{
    return "Open the window that you want to capture, then refresh.";
}

std::optional<QString> InertDesktop::keyboardAdvice(bool raisesTarget) const
{
    if (raisesTarget)
        return std::nullopt;
    return QString("The key goes to the active window. Click that window during the countdown.");
}

QList<Display> InertDesktop::displays() const
{
    QList<Display> displays;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QString connector = screen->name();
        if (!m_screenNames.contains(connector))
            m_screenNames.append(connector);
        const auto id = quint32(m_screenNames.indexOf(connector) + 1);
        // Virtual and remote servers call their one output "screen" or "default", and Xwayland may number its
        // outputs "XWAYLAND0" on: names that tell the user nothing.
        static const QRegularExpression meaningless("^(screen|default|XWAYLAND\\d+)?$");
        QString name = connector;
        if (meaningless.match(name).hasMatch())
            name = QString("Display %1").arg(id);
        displays.append({id, name, screen->geometry()});
    }
    return displays;
}

} // namespace lumagrid
