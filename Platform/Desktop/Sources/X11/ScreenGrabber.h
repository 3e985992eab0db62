#pragma once

#include "PixelReader.h"
#include "WindowStack.h"

#include <xcb/render.h>
#include <xcb/xfixes.h>

#include <chrono>

namespace lumagrid::x11 {

/// Takes screenshots by composing them on the server, off screen, so that nothing is hidden and nothing flickers. While
/// it lives the server keeps the covered parts of every window too. Safe on any thread; throws `Error`.
class ScreenGrabber {
public:
    static constexpr std::array extensions{"Composite", "RENDER", "XFIXES"};

    struct WindowPixels {
        QImage pixels;
        QRect frame;
    };

    ScreenGrabber(std::shared_ptr<Connection> server, WindowStack stack);

    /// The screen as it would be without our windows, other than `kept`.
    QImage grabScreen(QRect rect, const QList<xcb_window_t>& kept);
    WindowPixels grabWindow(xcb_window_t client);

private:
    /// The canvas shows `m_view` of the screen, and everything is drawn on it in the screen's coordinates.
    void beginCanvas(const QRect& view);
    QImage finishCanvas();
    void clipTo(xcb_xfixes_region_t region) const;
    void fill(quint16 grey) const;
    void drawScreen() const;
    void drawWallpaper() const;
    bool drawWindow(const TopLevel& window, xcb_xfixes_region_t within) const;
    void draw(xcb_drawable_t source, xcb_visualid_t visual, QPoint corner, quint8 operation, quint32 option = 0) const;
    void paintOver(const QList<TopLevel>& hidden, const QList<TopLevel>& others) const;

    std::shared_ptr<Connection> m_server;
    WindowStack m_stack;
    Reply<xcb_render_query_pict_formats_reply_t> m_formats;
    std::chrono::steady_clock::time_point m_repaintedBy;

    std::mutex m_mutex;
    PixelReader m_reader;
    xcb_pixmap_t m_pixmap = 0;
    xcb_render_picture_t m_canvas = 0;
    QSize m_canvasSize{0, 0};
    QRect m_view;
};

} // namespace lumagrid::x11
