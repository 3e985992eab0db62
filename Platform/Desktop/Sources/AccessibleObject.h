#pragma once

#include "DesktopTypes.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDeadlineTimer>

#include <memory>
#include <optional>

namespace lumagrid {

/// An object of another program on the accessibility bus. Every member blocks, so belongs on a worker. Once one call
/// has timed out, or a second has gone by, this object and all that were reached from it answer empty values at once.
class AccessibleObject {
public:
    /// The few of AT-SPI's roles that matter here.
    enum class Role : uint {
        checkMenuItem = 8,
        comboBox = 11,
        filler = 20,
        label = 29,
        menu = 33,
        menuBar = 34,
        menuItem = 35,
        pageTab = 37,
        pageTabList = 38,
        panel = 39,
        radioMenuItem = 45,
        toolBar = 63,
        application = 75,
        link = 88,
        staticText = 116,
    };

    /// The root object of the process; nothing without a bus, or when the process is not on it.
    static std::optional<AccessibleObject> application(qint64 processID);

    Role role() const;
    bool isShowing() const;
    /// On the screen, in the program's own logical pixels.
    QRect extents() const;
    Control describe() const;

    std::optional<AccessibleObject> parent() const;
    std::vector<AccessibleObject> children() const;
    /// A descendant under the point, not always the innermost.
    std::optional<AccessibleObject> descendantAt(QPoint point) const;

private:
    struct Conversation {
        QDBusConnection bus;
        QDeadlineTimer patience{1000};
    };

    AccessibleObject(std::shared_ptr<Conversation> conversation, QString service, QString path)
        : m_conversation(std::move(conversation)), m_service(std::move(service)), m_path(std::move(path))
    {}

    QVariant call(const QString& interface, const QString& method, const QVariantList& arguments = {}) const;
    QVariant property(const QString& name) const;
    std::optional<AccessibleObject> referenced(const QDBusArgument& reference) const;
    std::optional<AccessibleObject> referenced(const QVariant& reference) const;

    std::shared_ptr<Conversation> m_conversation;
    QString m_service;
    QString m_path;
};

} // namespace lumagrid
