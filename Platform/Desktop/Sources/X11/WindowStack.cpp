#include "WindowStack.h"

#include <QMargins>

#include <deque>
#include <span>

namespace lumagrid::x11 {

namespace {

QMargins margins(const QList<quint32>& extents)
{
    const auto side = [&](int index) { return int(quint16(extents.value(index))); };
    return {side(0), side(2), side(1), side(3)};
}

/// WM_CLASS holds the instance's name and then the class's, which is the readable one unless it is like "org.kde.kate".
QString applicationName(const QByteArray& windowClass)
{
    QString name = QString::fromUtf8(windowClass.split('\0').value(1));
    if (name.count('.') >= 2 && !name.contains(' '))
        name = name.section('.', -1);
    return name.left(1).toUpper() + name.mid(1);
}

} // namespace

WindowStack::WindowStack(std::shared_ptr<Connection> server, const xcb_setup_t& ours)
    : m_server(std::move(server)), m_ourBase(ours.resource_id_base), m_ourMask(ours.resource_id_mask)
{}

QHash<xcb_window_t, xcb_window_t> WindowStack::clientsByFrame() const
{
    const Connection& x = *m_server;
    struct Climb {
        xcb_window_t client;
        xcb_window_t ancestor;
        xcb_query_tree_cookie_t tree;
    };
    std::deque<Climb> climbs;
    for (const xcb_window_t client : x.numbers(x.askProperty(x.root(), "_NET_CLIENT_LIST")))
        climbs.push_back({client, client, xcb_query_tree(x, client)});

    QHash<xcb_window_t, xcb_window_t> clients;
    for (; !climbs.empty(); climbs.pop_front()) {
        const Climb climb = climbs.front();
        const auto tree = x.reply(xcb_query_tree_reply, climb.tree);
        if (tree && tree->parent == x.root())
            clients.insert(climb.ancestor, climb.client);
        else if (tree)
            climbs.push_back({climb.client, tree->parent, xcb_query_tree(x, tree->parent)});
    }
    return clients;
}

QList<TopLevel> WindowStack::topLevels() const
{
    const Connection& x = *m_server;
    const auto tree = x.reply(xcb_query_tree_reply, xcb_query_tree(x, x.root()));
    if (!tree)
        return {};
    struct Question {
        xcb_window_t id;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
    };
    std::vector<Question> questions;
    for (const xcb_window_t id : std::span(xcb_query_tree_children(tree.get()), tree->children_len))
        questions.push_back({id, xcb_get_window_attributes(x, id), xcb_get_geometry(x, id)});
    const auto clients = clientsByFrame();

    QList<TopLevel> windows;
    for (const Question& question : questions) {
        const auto attributes = x.reply(xcb_get_window_attributes_reply, question.attributes);
        const auto place = x.reply(xcb_get_geometry_reply, question.geometry);
        if (!attributes || !place || attributes->map_state != XCB_MAP_STATE_VIEWABLE
            || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        const xcb_window_t client = clients.value(question.id, question.id);
        const int border = place->border_width;
        windows.append({.id = question.id,
                        .client = client,
                        .geometry = {place->x, place->y, place->width + 2 * border, place->height + 2 * border},
                        .border = border,
                        .visual = attributes->visual,
                        .isManaged = clients.contains(question.id),
                        .isOurs = (client & ~m_ourMask) == m_ourBase});
    }
    return windows;
}

std::optional<TopLevel> WindowStack::find(xcb_window_t TopLevel::* field, xcb_window_t id) const
{
    const QList<TopLevel> windows = topLevels();
    const auto found = std::ranges::find(windows, id, field);
    return found == windows.end() ? std::nullopt : std::optional(*found);
}

std::optional<TopLevel> WindowStack::topLevelOf(xcb_window_t client) const
{
    return find(&TopLevel::client, client);
}

std::optional<TopLevel> WindowStack::topLevelAt(QPoint pixel) const
{
    const Connection& x = *m_server;
    const auto hit = x.reply(xcb_translate_coordinates_reply,
                             xcb_translate_coordinates(x, x.root(), x.root(), qint16(pixel.x()), qint16(pixel.y())));
    return hit ? find(&TopLevel::id, hit->child) : std::nullopt;
}

std::optional<WindowDetails> WindowStack::details(const TopLevel& window) const
{
    const Connection& x = *m_server;
    const auto ask = [&](const char* property) { return x.askProperty(window.client, property); };
    const auto askedCorner = xcb_translate_coordinates(x, window.client, x.root(), 0, 0);
    const auto askedSize = xcb_get_geometry(x, window.client);
    const auto decoration = ask("_NET_FRAME_EXTENTS"), shadow = ask("_GTK_FRAME_EXTENTS"), name = ask("_NET_WM_NAME"),
               oldName = ask("WM_NAME"), windowClass = ask("WM_CLASS"), process = ask("_NET_WM_PID"),
               types = ask("_NET_WM_WINDOW_TYPE"), states = ask("_NET_WM_STATE"),
               opacity = ask("_NET_WM_WINDOW_OPACITY");

    // Every answer is read before any return: xcb keeps an unread one for ever.
    const auto corner = x.reply(xcb_translate_coordinates_reply, askedCorner);
    const auto size = x.reply(xcb_get_geometry_reply, askedSize);
    const QMargins drawnShadow = margins(x.numbers(shadow));
    const QMargins around = margins(x.numbers(decoration)) - drawnShadow;
    const QString title = QString::fromUtf8(x.bytes(name));
    const QString oldTitle = QString::fromLatin1(x.bytes(oldName));
    const xcb_atom_t type = x.numbers(types).value(0);
    const bool isMinimised = x.numbers(states).contains(x.atom("_NET_WM_STATE_HIDDEN"));
    const bool isTransparent = x.numbers(opacity).value(0, 1) == 0;
    WindowDetails details{.title = title.isEmpty() ? oldTitle : title,
                          .application = applicationName(x.bytes(windowClass)),
                          .processID = x.numbers(process).value(0)};
    if (!corner || !size)
        return std::nullopt;

    details.content = {corner->dst_x, corner->dst_y, size->width, size->height};
    details.shadow = drawnShadow;
    details.frame = details.content.marginsAdded(around) & window.geometry;
    const auto isOfType = [&](const char* kind) { return type == x.atom(QByteArray("_NET_WM_WINDOW_TYPE_") + kind); };
    const auto furniture = {"DESKTOP",    "DOCK",    "MENU",         "DROPDOWN_MENU",
                            "POPUP_MENU", "TOOLTIP", "NOTIFICATION", "SPLASH"};
    details.isOrdinary =
        window.isManaged && !isMinimised && !isTransparent && std::ranges::none_of(furniture, isOfType);
    return details;
}

} // namespace lumagrid::x11
