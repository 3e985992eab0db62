#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>

#include <memory>
#include <mutex>

namespace lumagrid::x11 {

struct Free {
    void operator()(void* memory) const { std::free(memory); }
};

/// Something that xcb has allocated; null in place of the reply to a request that failed.
template <class T> using Reply = std::unique_ptr<T, Free>;

/// A connection to the X server beside Qt's own. Safe on any thread.
class Connection {
public:
    /// Null when the server cannot be reached.
    static std::shared_ptr<Connection> open();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    operator xcb_connection_t*() const { return m_connection; }
    const xcb_screen_t& screen() const { return *m_screen; }
    xcb_window_t root() const { return m_screen->root; }

    template <class T, class Cookie>
    Reply<T> reply(T* (*read)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) const
    {
        return Reply<T>(read(m_connection, cookie, nullptr));
    }
    /// Waits for the outcome of a checked request.
    bool succeeded(xcb_void_cookie_t cookie) const;
    /// Waits until the server has carried out everything asked so far.
    void sync() const;
    /// Forgets the failures of unchecked requests, which would pile up otherwise.
    void dropEvents() const;

    bool hasExtension(QByteArrayView name) const;
    xcb_atom_t atom(const QByteArray& name) const;

    /// Asking and reading are apart so that many properties cost one round trip. A missing one reads as empty.
    xcb_get_property_cookie_t askProperty(xcb_window_t window, const QByteArray& name) const;
    QByteArray bytes(xcb_get_property_cookie_t property) const;
    QList<quint32> numbers(xcb_get_property_cookie_t property) const;

private:
    Connection(xcb_connection_t* connection, int screenNumber);

    xcb_connection_t* m_connection;
    const xcb_screen_t* m_screen;
    mutable std::mutex m_atomsMutex;
    mutable QHash<QByteArray, xcb_atom_t> m_atoms;
};

} // namespace lumagrid::x11
