#pragma once

#include "DesktopTypes.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDeadlineTimer>

#include <memory>
#include <optional>

namespace lumagrid {

/// An object of another program on the accessibility bus. Every member blocks, so belongs on a worker. Once one call
/// has timed out, or `patience` has gone by, this object and all that were reached from it answer empty values at once.
/// A busy program answers each question a turn of its own loop later, so what is asked of many objects is asked
/// together (`facts`).
class AccessibleObject {
public:
    /// The few of AT-SPI's roles that matter here.
    enum class Role : uint {
        calendar = 5,
        checkBox = 7,
        checkMenuItem = 8,
        comboBox = 11,
        dialog = 16,
        filler = 20,
        frame = 23,
        icon = 26,
        label = 29,
        listItem = 32,
        menu = 33,
        menuBar = 34,
        menuItem = 35,
        pageTab = 37,
        pageTabList = 38,
        panel = 39,
        passwordText = 40,
        pushButton = 43,
        radioButton = 44,
        radioMenuItem = 45,
        slider = 51,
        spinButton = 52,
        statusBar = 54,
        table = 55,
        tableCell = 56,
        text = 61,
        toggleButton = 62,
        toolBar = 63,
        tree = 65,
        treeTable = 66,
        window = 69,
        application = 75,
        entry = 79,
        documentFrame = 82,
        link = 88,
        treeItem = 91,
        documentSpreadsheet = 92,
        documentPresentation = 93,
        documentText = 94,
        documentWeb = 95,
        staticText = 116,
    };

    /// How long all the calls of one search may take together, unless it is given longer.
    static constexpr int patienceInMilliseconds = 240;

    /// What `facts` asks for.
    enum Fact : uint {
        roleFact = 1,
        stateFact = 2,
        extentsFact = 4,
        childrenFact = 8,
        parentFact = 16,
        controlFact = 32
    };
    struct Facts;

    /// The root objects of every program on the bus; none without a bus.
    static std::vector<AccessibleObject> applications(int patience = patienceInMilliseconds);
    /// The root object of the process; nothing without a bus, or when the process is not on it.
    static std::optional<AccessibleObject> application(qint64 processID, int patience = patienceInMilliseconds);
    /// Asks every program something of its windows: Chromium and Electron publish their controls only once they are
    /// asked for them, and then a moment later.
    static void wakeAll();

    /// Of each of `objects`, which were reached from one another, with all the questions sent before any answer is
    /// awaited. `wanted` is a sum of `Fact`s.
    static std::vector<Facts> facts(const std::vector<AccessibleObject>& objects, uint wanted);

    /// Where an object is on the bus, so that a later search can reach it again without the way down to it.
    struct Address {
        QString service;
        QString path;
        bool operator==(const Address&) const = default;
    };

    bool operator==(const AccessibleObject& other) const
    {
        return m_service == other.m_service && m_path == other.m_path;
    }

    /// Whether a call has timed out, or `patience` has gone by, so that all answer empty values now.
    bool hasRunOutOfTime() const { return m_conversation->patience.hasExpired(); }

    Role role() const;
    QString name() const;
    /// Of a root object: the program's name, and its toolkit such as "GTK 4.8.3".
    struct Program {
        QString name;
        QString toolkit;
    };
    Program program() const;
    bool isShowing() const;
    /// On the screen, in the program's own logical pixels.
    QRect extents() const;

    Address address() const { return {m_service, m_path}; }
    /// The object at `address`, asked within this one's patience; whether it is still there tells only its answers.
    AccessibleObject reach(const Address& address) const
    {
        return AccessibleObject(m_conversation, address.service, address.path);
    }

    std::optional<AccessibleObject> parent() const;
    std::vector<AccessibleObject> children() const;
    /// The objects that the program says label this one.
    std::vector<AccessibleObject> labels() const;
    /// A descendant under the point, not always the innermost.
    std::optional<AccessibleObject> descendantAt(QPoint point) const;

private:
    struct Conversation {
        QDBusConnection bus;
        QDeadlineTimer patience{patienceInMilliseconds};
    };

    AccessibleObject(std::shared_ptr<Conversation> conversation, QString service, QString path)
        : m_conversation(std::move(conversation)), m_service(std::move(service)), m_path(std::move(path))
    {}

    QDBusMessage message(const QString& interface, const QString& method, const QVariantList& arguments = {}) const;
    /// The answers in the order of the questions, empty where there was none.
    QVariantList callAll(const QList<QDBusMessage>& questions) const;
    QVariant call(const QString& interface, const QString& method, const QVariantList& arguments = {}) const;
    QVariant property(const QString& name, const QString& interface = "org.a11y.atspi.Accessible") const;
    std::optional<AccessibleObject> referenced(const QDBusArgument& reference) const;
    std::optional<AccessibleObject> referenced(const QVariant& reference) const;
    std::vector<AccessibleObject> referencedAll(const QVariant& references) const;

    std::shared_ptr<Conversation> m_conversation;
    QString m_service;
    QString m_path;
};

struct AccessibleObject::Facts {
    Role role{};
    bool isShowing = false;
    /// Of a menu: whether it is open.
    bool isOpen = false;
    /// On the screen, in the program's own logical pixels.
    QRect extents;
    std::vector<AccessibleObject> children;
    std::optional<AccessibleObject> parent;
    Control control;
};

} // namespace lumagrid
