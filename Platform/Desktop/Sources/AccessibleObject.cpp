#include "AccessibleObject.h"

#include <QDBusMessage>
#include <QDBusMetaType>

namespace lumagrid {

namespace {

constexpr int callTimeoutInMilliseconds = 200;
constexpr auto accessible = "org.a11y.atspi.Accessible";
constexpr auto component = "org.a11y.atspi.Component";
constexpr auto text = "org.a11y.atspi.Text";
constexpr uint screenCoordinates = 0;

QDBusMessage ask(const QDBusConnection& bus, QDBusMessage call, int timeout = callTimeoutInMilliseconds)
{
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, timeout);
}

std::optional<QDBusConnection> accessibilityBus()
{
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const QString name = "lumagrid-accessibility";
    if (const QDBusConnection bus(name); bus.isConnected())
        return bus;
    QDBusConnection::disconnectFromBus(name);

    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const auto call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
        const QDBusMessage reply = ask(QDBusConnection::sessionBus(), call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::nullopt;
        address = reply.arguments().value(0).toString();
    }
    const auto bus = QDBusConnection::connectToBus(address, name);
    return bus.isConnected() ? std::optional(bus) : std::nullopt;
}

/// The answer as a structure or list to read, if it has the expected shape; reading any other would abort.
std::optional<QDBusArgument> compound(const QVariant& answer, const char* signature)
{
    if (answer.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = answer.value<QDBusArgument>();
    return argument.currentSignature() == signature ? std::optional(argument) : std::nullopt;
}

template <class T> T decoded(const QVariant& answer, const char* signature)
{
    const auto argument = compound(answer, signature);
    return argument ? qdbus_cast<T>(*argument) : T();
}

} // namespace

std::optional<AccessibleObject> AccessibleObject::application(qint64 processID)
{
    const auto bus = accessibilityBus();
    if (!bus)
        return std::nullopt;
    const auto conversation = std::make_shared<Conversation>(*bus);
    const AccessibleObject registry(conversation, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root");
    // The bus itself knows whose each connection is, so a frozen bystander is never asked.
    const AccessibleObject daemon(conversation, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    for (const AccessibleObject& root : registry.children()) {
        if (daemon.call("org.freedesktop.DBus", "GetConnectionUnixProcessID", {root.m_service}).toUInt() == processID)
            return root;
    }
    return std::nullopt;
}

void AccessibleObject::wakeAll()
{
    const auto bus = accessibilityBus();
    if (!bus)
        return;
    const AccessibleObject registry(std::make_shared<Conversation>(*bus), "org.a11y.atspi.Registry",
                                    "/org/a11y/atspi/accessible/root");
    for (const AccessibleObject& root : registry.children()) {
        // Each on its own patience, so that a frozen one leaves the others asked.
        const AccessibleObject application(std::make_shared<Conversation>(*bus), root.m_service, root.m_path);
        for (const AccessibleObject& window : application.children()) {
            window.call(accessible, "GetAttributes");
            window.descendantAt(window.extents().center());
            window.children();
        }
    }
}

QVariant AccessibleObject::call(const QString& interface, const QString& method, const QVariantList& arguments) const
{
    if (m_conversation->patience.hasExpired())
        return {};
    auto call = QDBusMessage::createMethodCall(m_service, m_path, interface, method);
    call.setArguments(arguments);
    const auto remaining = int(m_conversation->patience.remainingTime());
    const QDBusMessage reply = ask(m_conversation->bus, call, qMin(callTimeoutInMilliseconds, qMax(1, remaining)));
    if (QDBusError(reply).type() == QDBusError::NoReply)
        m_conversation->patience.setRemainingTime(0);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant();
}

QVariant AccessibleObject::property(const QString& name, const QString& interface) const
{
    return call("org.freedesktop.DBus.Properties", "Get", {interface, name}).value<QDBusVariant>().variant();
}

std::optional<AccessibleObject> AccessibleObject::referenced(const QDBusArgument& reference) const
{
    QString service;
    QDBusObjectPath path;
    reference.beginStructure();
    reference >> service >> path;
    reference.endStructure();
    if (service.isEmpty() || path.path() == "/org/a11y/atspi/null" || (service == m_service && path.path() == m_path))
        return std::nullopt;
    return AccessibleObject(m_conversation, service, path.path());
}

std::optional<AccessibleObject> AccessibleObject::referenced(const QVariant& reference) const
{
    const auto argument = compound(reference, "(so)");
    return argument ? referenced(*argument) : std::nullopt;
}

AccessibleObject::Role AccessibleObject::role() const
{
    return Role(call(accessible, "GetRole").toUInt());
}

QString AccessibleObject::name() const
{
    return property("Name").toString();
}

QString AccessibleObject::toolkit() const
{
    constexpr auto application = "org.a11y.atspi.Application";
    return property("ToolkitName", application).toString() + ' ' + property("Version", application).toString();
}

bool AccessibleObject::isShowing() const
{
    constexpr uint showing = 1U << 25;
    return decoded<QList<uint>>(call(accessible, "GetState"), "au").value(0) & showing;
}

QRect AccessibleObject::extents() const
{
    // GTK puts what is hidden at the far end of the integers.
    const auto rect = compound(call(component, "GetExtents", {screenCoordinates}), "(iiii)");
    std::array<int, 4> values{};
    if (rect) {
        rect->beginStructure();
        for (int& value : values) {
            *rect >> value;
            value = std::clamp(value, -1'000'000, 1'000'000);
        }
        rect->endStructure();
    }
    return {values[0], values[1], values[2], values[3]};
}

Control AccessibleObject::describe() const
{
    Control control{.title = name(), .description = property("Description").toString()};
    const Role kind = role();
    const bool showsText =
        kind == Role::label || kind == Role::staticText || kind == Role::link || kind == Role::menuItem;
    if (showsText && call(accessible, "GetInterfaces").toStringList().contains(text))
        control.text = call(text, "GetText", {0, -1}).toString();
    const auto attributes = decoded<QMap<QString, QString>>(call(accessible, "GetAttributes"), "a{ss}");
    control.placeholder = attributes.value("placeholder-text", attributes.value("placeholder"));
    control.help = property("HelpText").toString();
    return control;
}

std::optional<AccessibleObject> AccessibleObject::parent() const
{
    return referenced(property("Parent"));
}

std::vector<AccessibleObject> AccessibleObject::children() const
{
    std::vector<AccessibleObject> children;
    if (const auto list = compound(call(accessible, "GetChildren"), "a(so)")) {
        list->beginArray();
        while (!list->atEnd()) {
            if (auto child = referenced(*list))
                children.push_back(std::move(*child));
        }
        list->endArray();
    }
    return children;
}

std::optional<AccessibleObject> AccessibleObject::descendantAt(QPoint point) const
{
    return referenced(call(component, "GetAccessibleAtPoint", {point.x(), point.y(), screenCoordinates}));
}

} // namespace lumagrid
