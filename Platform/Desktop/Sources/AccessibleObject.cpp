/*
 * Reads the object trees of other programs over the accessibility bus, where an object is no more
 * than a service name and a path. Objects reached from one another share a `Conversation`, which
 * holds the bus and one deadline, and a question without a reply ends that deadline for all of
 * them. Questions to objects go through `callAll`, which sends a whole batch before it waits.
 * Structures and lists are unpacked only after their D-Bus signature has been checked, so a
 * missing or odd answer becomes an empty value rather than an error.
 */
#include "AccessibleObject.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>

namespace lumagrid {

namespace {

constexpr int callTimeoutInMilliseconds = 200;
constexpr auto accessible = "org.a11y.atspi.Accessible";
constexpr auto component = "org.a11y.atspi.Component";
constexpr auto text = "org.a11y.atspi.Text";
constexpr auto properties = "org.freedesktop.DBus.Properties";
constexpr uint screenCoordinates = 0;
constexpr uint expandedState = 1U << 10, selectedState = 1U << 23, showingState = 1U << 25;

// Serves the search for the bus, when there is no conversation yet whose patience could limit the
// wait. Without auto-start, asking does not launch a service that is not running.
QDBusMessage ask(const QDBusConnection& bus, QDBusMessage call)
{
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, callTimeoutInMilliseconds);
}

std::optional<QDBusConnection> accessibilityBus()
{
    // The lock keeps one thread from disconnecting by name what another has just connected.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const QString name = "lumagrid-accessibility";
    if (const QDBusConnection bus(name); bus.isConnected())
        return bus;
    // A connection that was lost still occupies its name, and `connectToBus` would hand back that
    // dead one instead of opening another.
    QDBusConnection::disconnectFromBus(name);

    // An address in the environment takes precedence. Otherwise the session bus is asked for it,
    // and if no reply comes, there is no accessibility bus to talk to.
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
    // Qt delivers simple values ready to use and leaves structures, and lists of types it does not
    // know, as a QDBusArgument. An empty answer fails this test too, so callers need no check of
    // their own for failed calls.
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

// Without a usable answer all four values stay 0, which makes an empty rectangle at the origin.
QRect rectangle(const QVariant& answer)
{
    // GTK puts what is hidden at the far end of the integers.
    const auto rect = compound(answer, "(iiii)");
    std::array<int, 4> values{};
    if (rect) {
        rect->beginStructure();
        for (int& value : values) {
            *rect >> value;
            // Keeps later sums within an int: an x of 2147483647 becomes 1000000, to which a width
            // can be added without overflow.
            value = std::clamp(value, -1'000'000, 1'000'000);
        }
        rect->endStructure();
    }
    return {values[0], values[1], values[2], values[3]};
}

} // namespace

std::vector<AccessibleObject> AccessibleObject::applications(int patience)
{
    const auto bus = accessibilityBus();
    if (!bus)
        return {};
    // The deadline starts here and covers the listing as well as whatever is later asked of the
    // objects found.
    const auto conversation = std::make_shared<Conversation>(*bus, QDeadlineTimer(patience));
    return AccessibleObject(conversation, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root").children();
}

std::optional<AccessibleObject> AccessibleObject::application(qint64 processID, int patience)
{
    // These roots carry the conversation that the questions below go on with, so listing and
    // matching share one patience.
    const std::vector<AccessibleObject> roots = applications(patience);
    if (roots.empty())
        return std::nullopt;
    // The bus itself knows whose each connection is, so a frozen bystander is never asked.
    const AccessibleObject daemon(roots.front().m_conversation, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    QList<QDBusMessage> questions;
    for (const AccessibleObject& root : roots)
        questions.append(daemon.message("org.freedesktop.DBus", "GetConnectionUnixProcessID", {root.m_service}));
    const QVariantList processes = daemon.callAll(questions);
    for (size_t index = 0; index < roots.size(); ++index) {
        // Answers stand at the index of their question. One that failed reads as 0, which is no
        // program's process ID.
        if (processes[qsizetype(index)].toUInt() == processID)
            return roots[index];
    }
    return std::nullopt;
}

void AccessibleObject::wakeAll()
{
    for (const AccessibleObject& root : applications()) {
        // Each on its own patience, so that a frozen one leaves the others asked.
        const AccessibleObject application(std::make_shared<Conversation>(root.m_conversation->bus), root.m_service,
                                           root.m_path);
        for (const AccessibleObject& window : application.children()) {
            // The answers are dropped, since being asked is what counts. A frozen program never
            // gets this far: its `children` call above times out after 200 ms and yields no
            // windows.
            window.call(accessible, "GetAttributes");
            window.descendantAt(window.extents().center());
            window.children();
        }
    }
}

// Builds a question without sending it, so that `callAll` can take many at once. With auto-start
// off, a program that has left the bus is not started again by being asked.
QDBusMessage AccessibleObject::message(const QString& interface, const QString& method,
                                       const QVariantList& arguments) const
{
    auto message = QDBusMessage::createMethodCall(m_service, m_path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
}

QVariantList AccessibleObject::callAll(const QList<QDBusMessage>& questions) const
{
    QDeadlineTimer& patience = m_conversation->patience;
    // Even when time is up there is one empty answer for each question, because callers pick
    // answers by position.
    if (patience.hasExpired())
        return QVariantList(questions.size());
    // With 240 ms left a call gets the cap of 200, with 50 left it gets 50. The lower bound of 1
    // covers a deadline that lapses just after the check above.
    const int timeout = qMin(callTimeoutInMilliseconds, qMax(1, int(patience.remainingTime())));
    std::vector<QDBusPendingCall> pending;
    pending.reserve(size_t(questions.size()));
    for (const QDBusMessage& question : questions)
        pending.push_back(m_conversation->bus.asyncCall(question, timeout));
    QVariantList answers;
    for (QDBusPendingCall& call : pending) {
        // All calls are already under way, so waiting for them in turn takes about as long as the
        // slowest, not as long as their sum.
        call.waitForFinished();
        const QDBusMessage reply = call.reply();
        // Only silence ends the patience, for every object of the conversation. Other errors, such
        // as an unknown method, leave just their own answer empty. The rest of this batch is still
        // collected.
        if (QDBusError(reply).type() == QDBusError::NoReply)
            patience.setRemainingTime(0);
        answers.append(reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0) : QVariant());
    }
    return answers;
}

QVariant AccessibleObject::call(const QString& interface, const QString& method, const QVariantList& arguments) const
{
    return callAll({message(interface, method, arguments)}).value(0);
}

// `Get` wraps the value in a D-Bus variant, which is taken off here. A failed call gives an
// invalid QVariant, which converts to an empty string or 0.
QVariant AccessibleObject::property(const QString& name, const QString& interface) const
{
    return call(properties, "Get", {interface, name}).value<QDBusVariant>().variant();
}

// Reads the structure to its end even if the object is then rejected, since callers that go
// through a list rely on the argument having moved on to the next entry.
std::optional<AccessibleObject> AccessibleObject::referenced(const QDBusArgument& reference) const
{
    QString service;
    QDBusObjectPath path;
    reference.beginStructure();
    reference >> service >> path;
    reference.endStructure();
    // AT-SPI names the null path where there is no object. A reference back to this very object
    // counts as none as well, so a walk up or down the tree cannot stay on the spot.
    if (service.isEmpty() || path.path() == "/org/a11y/atspi/null" || (service == m_service && path.path() == m_path))
        return std::nullopt;
    return AccessibleObject(m_conversation, service, path.path());
}

std::optional<AccessibleObject> AccessibleObject::referenced(const QVariant& reference) const
{
    const auto argument = compound(reference, "(so)");
    return argument ? referenced(*argument) : std::nullopt;
}

// Lays the questions for all objects in one flat list and later takes the answers off in the same
// order with `next`. The two loops must therefore test the same facts in the same sequence. With
// state and extents wanted, each object has two answers, so those of the third are at 4 and 5.
std::vector<AccessibleObject::Facts> AccessibleObject::facts(const std::vector<AccessibleObject>& objects, uint wanted)
{
    if (objects.empty())
        return {};
    // The second turn below chooses by role which objects to ask for text, so the role has to be
    // known.
    if (wanted & controlFact)
        wanted |= roleFact;
    QList<QDBusMessage> questions;
    for (const AccessibleObject& object : objects) {
        const auto get = [&](const char* name) { return object.message(properties, "Get", {accessible, name}); };
        if (wanted & roleFact)
            questions.append(object.message(accessible, "GetRole"));
        if (wanted & stateFact)
            questions.append(object.message(accessible, "GetState"));
        if (wanted & extentsFact)
            questions.append(object.message(component, "GetExtents", {screenCoordinates}));
        if (wanted & childrenFact)
            questions.append(object.message(accessible, "GetChildren"));
        if (wanted & parentFact)
            questions.append(get("Parent"));
        if (wanted & controlFact) {
            questions +=
                {get("Name"), get("Description"), object.message(accessible, "GetAttributes"), get("HelpText")};
        }
    }
    const QVariantList answers = objects.front().callAll(questions);
    const auto unwrapped = [](const QVariant& answer) { return answer.value<QDBusVariant>().variant(); };

    std::vector<Facts> facts;
    qsizetype next = 0;
    for (const AccessibleObject& object : objects) {
        Facts found;
        if (wanted & roleFact)
            found.role = Role(answers[next++].toUInt());
        if (wanted & stateFact) {
            // The states come as two 32-bit words, and the bits used here (10, 23 and 25) all lie
            // in the first. No answer gives 0, hence neither showing nor open.
            const uint states = decoded<QList<uint>>(answers[next++], "au").value(0);
            found.isShowing = states & showingState;
            found.isOpen = states & (expandedState | selectedState);
        }
        if (wanted & extentsFact)
            found.extents = rectangle(answers[next++]);
        if (wanted & childrenFact)
            found.children = object.referencedAll(answers[next++]);
        if (wanted & parentFact)
            found.parent = object.referenced(unwrapped(answers[next++]));
        if (wanted & controlFact) {
            found.control.title = unwrapped(answers[next++]).toString();
            found.control.description = unwrapped(answers[next++]).toString();
            const auto attributes = decoded<QMap<QString, QString>>(answers[next++], "a{ss}");
            // If a program gives both keys, "placeholder-text" wins.
            found.control.placeholder = attributes.value("placeholder-text", attributes.value("placeholder"));
            found.control.help = unwrapped(answers[next++]).toString();
        }
        facts.push_back(std::move(found));
    }
    if (wanted & controlFact) {
        // Only what shows text is asked for it, in a turn of its own: asking anything else upsets some toolkits.
        QList<QDBusMessage> texts;
        std::vector<Facts*> showing;
        for (size_t index = 0; index < objects.size(); ++index) {
            const Role kind = facts[index].role;
            if (kind == Role::label || kind == Role::staticText || kind == Role::link || kind == Role::menuItem) {
                // From 0 to -1 means the whole text.
                texts.append(objects[index].message(text, "GetText", {0, -1}));
                // The pointers stay valid because `facts` no longer grows from here on.
                showing.push_back(&facts[index]);
            }
        }
        const QVariantList shown = objects.front().callAll(texts);
        for (size_t index = 0; index < showing.size(); ++index)
            showing[index]->control.text = shown[qsizetype(index)].toString();
    }
    return facts;
}

// Without an answer this is 0, which matches none of the named roles.
AccessibleObject::Role AccessibleObject::role() const
{
    return Role(call(accessible, "GetRole").toUInt());
}

QString AccessibleObject::name() const
{
    return property("Name").toString();
}

AccessibleObject::Program AccessibleObject::program() const
{
    // A connection's name is never given to another, and a program keeps its name and toolkit.
    static std::mutex mutex;
    static QHash<QString, Program> programs;
    // The lock lasts only for this lookup and is not held while the program is asked, so a slow
    // one does not block other threads. Two threads may then both ask, and store the same answer.
    if (const std::lock_guard lock(mutex); programs.contains(m_service))
        return programs.value(m_service);
    constexpr auto application = "org.a11y.atspi.Application";
    const QVariantList answers = callAll({message(properties, "Get", {accessible, "Name"}),
                                          message(properties, "Get", {application, "ToolkitName"}),
                                          message(properties, "Get", {application, "Version"})});
    // One missing answer is enough to give up, and nothing is stored, so a program that was merely
    // busy is asked again next time.
    if (answers.contains(QVariant()))
        return {};
    const auto text = [&](int index) { return answers[index].value<QDBusVariant>().variant().toString(); };
    const Program program{text(0), text(1) + ' ' + text(2)};
    const std::lock_guard lock(mutex);
    programs.insert(m_service, program);
    return program;
}

bool AccessibleObject::isShowing() const
{
    // `facts` returns an entry for each object even when no answer came, so there is always a
    // front.
    return facts({*this}, stateFact).front().isShowing;
}

QRect AccessibleObject::extents() const
{
    return rectangle(call(component, "GetExtents", {screenCoordinates}));
}

std::optional<AccessibleObject> AccessibleObject::parent() const
{
    return referenced(property("Parent"));
}

std::vector<AccessibleObject> AccessibleObject::children() const
{
    return referencedAll(call(accessible, "GetChildren"));
}

// Entries that `referenced` rejects are left out, so positions here need not match those in the
// program's own list.
std::vector<AccessibleObject> AccessibleObject::referencedAll(const QVariant& references) const
{
    std::vector<AccessibleObject> objects;
    if (const auto list = compound(references, "a(so)")) {
        list->beginArray();
        while (!list->atEnd()) {
            if (auto object = referenced(*list))
                objects.push_back(std::move(*object));
        }
        list->endArray();
    }
    return objects;
}

std::vector<AccessibleObject> AccessibleObject::labels() const
{
    constexpr uint labelledBy = 2;
    std::vector<AccessibleObject> objects;
    // Each relation is a type followed by the list of its targets.
    const auto relations = compound(call(accessible, "GetRelationSet"), "a(ua(so))");
    if (!relations)
        return objects;
    relations->beginArray();
    while (!relations->atEnd()) {
        uint type = 0;
        relations->beginStructure();
        *relations >> type;
        relations->beginArray();
        while (!relations->atEnd()) {
            // The target is read before the type is looked at: `atEnd` turns true only once every
            // entry has been taken, so skipping unread ones would loop forever.
            auto object = referenced(*relations);
            if (object && type == labelledBy)
                objects.push_back(std::move(*object));
        }
        relations->endArray();
        relations->endStructure();
    }
    relations->endArray();
    return objects;
}

// Nothing comes back both when the program finds no object there and when it names this one, so
// either way there is no further descent.
std::optional<AccessibleObject> AccessibleObject::descendantAt(QPoint point) const
{
    return referenced(call(component, "GetAccessibleAtPoint", {point.x(), point.y(), screenCoordinates}));
}

} // namespace lumagrid
