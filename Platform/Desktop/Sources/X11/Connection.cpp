#include "Connection.h"

namespace lumagrid::x11 {

std::shared_ptr<Connection> Connection::open()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (!xcb_connection_has_error(connection))
        return std::shared_ptr<Connection>(new Connection(connection, screenNumber));
    xcb_disconnect(connection);
    return nullptr;
}

Connection::Connection(xcb_connection_t* connection, int screenNumber) : m_connection(connection)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    while (screenNumber-- > 0)
        xcb_screen_next(&screens);
    m_screen = screens.data;
}

Connection::~Connection()
{
    xcb_disconnect(m_connection);
}

bool Connection::succeeded(xcb_void_cookie_t cookie) const
{
    return !Reply<xcb_generic_error_t>(xcb_request_check(m_connection, cookie))
        && !xcb_connection_has_error(m_connection);
}

void Connection::sync() const
{
    reply(xcb_get_input_focus_reply, xcb_get_input_focus(m_connection));
}

void Connection::dropEvents() const
{
    while (Reply<xcb_generic_event_t>(xcb_poll_for_queued_event(m_connection))) {
    }
}

bool Connection::hasExtension(QByteArrayView name) const
{
    const auto answer = reply(xcb_query_extension_reply, xcb_query_extension(m_connection, name.size(), name.data()));
    return answer && answer->present;
}

xcb_atom_t Connection::atom(const QByteArray& name) const
{
    const std::lock_guard lock(m_atomsMutex);
    xcb_atom_t& atom = m_atoms[name];
    if (!atom) {
        const auto answer = reply(xcb_intern_atom_reply, xcb_intern_atom(m_connection, false, name.size(), name));
        atom = answer ? answer->atom : 0;
    }
    return atom;
}

xcb_get_property_cookie_t Connection::askProperty(xcb_window_t window, const QByteArray& name) const
{
    constexpr quint32 longestInWords = 4096;
    return xcb_get_property(m_connection, false, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, longestInWords);
}

QByteArray Connection::bytes(xcb_get_property_cookie_t property) const
{
    const auto value = reply(xcb_get_property_reply, property);
    if (!value)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(value.get())), xcb_get_property_value_length(value.get())};
}

QList<quint32> Connection::numbers(xcb_get_property_cookie_t property) const
{
    const QByteArray value = bytes(property);
    const auto* first = reinterpret_cast<const quint32*>(value.constData());
    return QList<quint32>(first, first + value.size() / sizeof(quint32));
}

} // namespace lumagrid::x11
