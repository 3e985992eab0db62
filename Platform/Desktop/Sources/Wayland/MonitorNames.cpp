#include "MonitorNames.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace lumagrid::wayland {

namespace {

/// A monitor's connector, vendor, product and serial, which name it in both lists of the answer.
QStringList identityIn(const QDBusArgument& argument)
{
    QString connector, vendor, product, serial;
    argument.beginStructure();
    argument >> connector >> vendor >> product >> serial;
    argument.endStructure();
    return {connector, vendor, product, serial};
}

QVariantMap propertiesIn(const QDBusArgument& argument)
{
    QVariantMap properties;
    argument.beginMap();
    while (!argument.atEnd()) {
        QString key;
        QDBusVariant value;
        argument.beginMapEntry();
        argument >> key >> value;
        argument.endMapEntry();
        properties.insert(key, value.variant());
    }
    argument.endMap();
    return properties;
}

/// Passes over a value of any type.
void skip(const QDBusArgument& argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::StructureType:
        argument.beginStructure();
        while (!argument.atEnd())
            skip(argument);
        argument.endStructure();
        break;
    case QDBusArgument::ArrayType:
        argument.beginArray();
        while (!argument.atEnd())
            skip(argument);
        argument.endArray();
        break;
    case QDBusArgument::MapType:
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            skip(argument);
            skip(argument);
            argument.endMapEntry();
        }
        argument.endMap();
        break;
    default: argument.asVariant();
    }
}

} // namespace

QHash<QPoint, QString> monitorNames()
{
    // GetCurrentState answers (serial, monitors, logical monitors, properties); a monitor is ((connector, vendor,
    // product, serial), modes, properties), a logical monitor (x, y, scale, transform, primary, monitors, properties).
    auto call = QDBusMessage::createMethodCall("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                               "org.gnome.Mutter.DisplayConfig", "GetCurrentState");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 1000);
    const QVariantList answer = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || answer.size() < 3 || !answer[1].canConvert<QDBusArgument>()
        || !answer[2].canConvert<QDBusArgument>())
        return {};

    QHash<QStringList, QString> names;
    const auto monitors = answer[1].value<QDBusArgument>();
    monitors.beginArray();
    while (!monitors.atEnd()) {
        monitors.beginStructure();
        const QStringList identity = identityIn(monitors);
        skip(monitors);
        const QString name = propertiesIn(monitors).value("display-name").toString().trimmed();
        monitors.endStructure();
        if (!name.isEmpty())
            names.insert(identity, name);
        else if (!identity[0].isEmpty())
            names.insert(identity, identity[0]);
    }
    monitors.endArray();

    QHash<QPoint, QString> placed;
    const auto logical = answer[2].value<QDBusArgument>();
    logical.beginArray();
    while (!logical.atEnd()) {
        int x = 0, y = 0;
        logical.beginStructure();
        logical >> x >> y;
        skip(logical);
        skip(logical);
        skip(logical);
        // Monitors that mirror one another share a place; the first names it.
        QStringList shown;
        logical.beginArray();
        while (!logical.atEnd()) {
            if (const QString name = names.value(identityIn(logical)); !name.isEmpty())
                shown.append(name);
        }
        logical.endArray();
        skip(logical);
        logical.endStructure();
        if (!shown.isEmpty())
            placed.insert({x, y}, shown.front());
    }
    logical.endArray();
    return placed;
}

} // namespace lumagrid::wayland
