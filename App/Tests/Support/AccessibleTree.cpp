#include "AccessibleTree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusReply>

namespace lumagrid {

namespace {

constexpr auto accessible = "org.a11y.atspi.Accessible";
constexpr auto rootPath = "/org/a11y/atspi/accessible/root";
enum StateBit { checkedBit = 4, enabledBit = 8, focusedBit = 12, selectedBit = 23, showingBit = 25 };

QDBusConnection bus()
{
    static const QDBusReply<QString> address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    return QDBusConnection::connectToBus(address.value(), "accessible tree");
}

QDBusPendingCall ask(const AccessibleItem& item, const QString& interface, const QString& method,
                     const QVariantList& arguments = {})
{
    auto message = QDBusMessage::createMethodCall(item.service, item.path, interface, method);
    message.setArguments(arguments);
    return bus().asyncCall(message);
}

QDBusPendingCall askProperty(const AccessibleItem& item, const QString& name)
{
    return ask(item, "org.freedesktop.DBus.Properties", "Get", {accessible, name});
}

/// Invalid when the item has gone meanwhile.
QVariant answer(QDBusPendingCall call)
{
    call.waitForFinished();
    const QVariant value = call.isError() ? QVariant() : call.reply().arguments().value(0);
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

template <class T> T unpacked(const QDBusPendingCall& call)
{
    const QVariant value = answer(call);
    return value.isValid() ? qdbus_cast<T>(value) : T();
}

QList<AccessibleItem> childrenOf(const AccessibleItem& parent)
{
    QList<AccessibleItem> children;
    for (const auto& [service, path] :
         unpacked<QList<std::pair<QString, QDBusObjectPath>>>(ask(parent, accessible, "GetChildren")))
        children.append({.window = parent.window, .service = service, .path = path.path()});
    return children;
}

void collect(AccessibleItem item, QList<QRect> ancestors, QList<AccessibleItem>& items)
{
    const uint state = unpacked<QList<uint>>(ask(item, accessible, "GetState")).value(0);
    const auto has = [state](StateBit bit) { return bool(state >> bit & 1); };
    if (!has(showingBit))
        return;
    const auto name = askProperty(item, "Name");
    const auto role = ask(item, accessible, "GetRoleName");
    const auto extents = ask(item, "org.a11y.atspi.Component", "GetExtents", {0U});
    item.name = answer(name).toString();
    item.role = answer(role).toString();
    item.rect = unpacked<QRect>(extents);
    item.enabled = has(enabledBit);
    item.checked = has(checkedBit);
    item.selected = has(selectedBit);
    item.focused = has(focusedBit);
    for (const QRect& ancestor : std::as_const(ancestors))
        if (!ancestor.contains(item.rect.center()))
            item.hiddenBy = ancestor;
    items.append(item);

    // An open menu is a window of its own.
    if (item.role == "menu item")
        return;
    ancestors.append(item.rect);
    constexpr qsizetype mostChildren = 300;
    for (const AccessibleItem& child : childrenOf(item).mid(0, mostChildren))
        collect(child, ancestors, items);
}

} // namespace

QString AccessibleItem::text() const
{
    return answer(ask(*this, "org.a11y.atspi.Text", "GetText", {0, -1})).toString();
}

QString AccessibleItem::description() const
{
    return answer(askProperty(*this, "Description")).toString();
}

QList<AccessibleItem> accessibleItemsOf(qint64 processID)
{
    QList<AccessibleItem> items;
    for (const AccessibleItem& program : childrenOf({.service = "org.a11y.atspi.Registry", .path = rootPath})) {
        if (bus().interface()->servicePid(program.service).value() != processID)
            continue;
        int count = 0;
        for (AccessibleItem window : childrenOf(program)) {
            window.window = ++count;
            collect(window, {}, items);
        }
    }
    return items;
}

} // namespace lumagrid
