#pragma once

#include "Connection.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

namespace lumagrid::x11 {

/// A window on screen directly under the root: a window manager's frame, or a menu or the like.
struct TopLevel {
    xcb_window_t id = 0;
    /// The program's own window: the one inside the frame, or else `id`.
    xcb_window_t client = 0;
    /// With the border.
    QRect geometry;
    int border = 0;
    xcb_visualid_t visual = 0;
    bool isManaged = false;
    bool isOurs = false;
};

/// What a program's window says about itself.
struct WindowDetails {
    /// What the user takes for the window, in pixels: with the title bar, without the shadow.
    QRect frame;
    /// The program's own window.
    QRect content;
    /// The part of `content` that the program draws as its shadow, where it says so.
    QMargins shadow;
    QString title;
    QString application;
    qint64 processID = 0;
    /// No dock, wallpaper, notification or the like, and not minimised or fully transparent.
    bool isOrdinary = false;
};

/// Reads which windows are on screen. Safe on any thread.
class WindowStack {
public:
    /// `ours` is the connection that this program's windows were made on.
    WindowStack(std::shared_ptr<Connection> server, const xcb_setup_t& ours);

    /// From back to front.
    QList<TopLevel> topLevels() const;
    std::optional<TopLevel> topLevelOf(xcb_window_t client) const;
    /// The one that a click there reaches.
    std::optional<TopLevel> topLevelAt(QPoint pixel) const;
    /// Nothing when the window has gone meanwhile.
    std::optional<WindowDetails> details(const TopLevel& window) const;

private:
    /// The managed windows, by the child of the root that holds them.
    QHash<xcb_window_t, xcb_window_t> clientsByFrame() const;
    std::optional<TopLevel> find(xcb_window_t TopLevel::* field, xcb_window_t id) const;

    std::shared_ptr<Connection> m_server;
    quint32 m_ourBase;
    quint32 m_ourMask;
};

} // namespace lumagrid::x11
