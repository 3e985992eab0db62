#include "ScreenGrabber.h"

#include <Storage/Error.h>

#include <xcb/composite.h>
#include <xcb/xcb_renderutil.h>

#include <thread>

namespace lumagrid::x11 {

namespace {

/// A region on the server, in the screen's coordinates.
class Region {
public:
    explicit Region(const Connection& x) : m_server(x), m_id(xcb_generate_id(x))
    {
        xcb_xfixes_create_region(x, m_id, 0, nullptr);
    }
    /// The window's shape, or its rectangle if it has just been destroyed.
    Region(const Connection& x, const TopLevel& window) : m_server(x), m_id(xcb_generate_id(x))
    {
        const QRect& rect = window.geometry;
        if (x.succeeded(xcb_xfixes_create_region_from_window_checked(x, m_id, window.id, XCB_SHAPE_SK_BOUNDING))) {
            xcb_xfixes_translate_region(x, m_id, qint16(rect.x() + window.border), qint16(rect.y() + window.border));
        } else {
            const xcb_rectangle_t all{qint16(rect.x()), qint16(rect.y()), quint16(rect.width()),
                                      quint16(rect.height())};
            xcb_xfixes_create_region(x, m_id, 1, &all);
        }
    }
    ~Region() { xcb_xfixes_destroy_region(m_server, m_id); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    operator xcb_xfixes_region_t() const { return m_id; }

private:
    const Connection& m_server;
    xcb_xfixes_region_t m_id;
};

constexpr auto timeToRepaint = std::chrono::milliseconds(150);
constexpr quint16 black = 0, white = 0xffff;

} // namespace

ScreenGrabber::ScreenGrabber(std::shared_ptr<Connection> server, WindowStack stack)
    : m_server(std::move(server)), m_stack(std::move(stack)), m_reader(m_server)
{
    const Connection& x = *m_server;
    x.reply(xcb_xfixes_query_version_reply, xcb_xfixes_query_version(x, 2, 0));
    x.reply(xcb_composite_query_version_reply, xcb_composite_query_version(x, 0, 2));
    xcb_composite_redirect_subwindows(x, x.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    m_formats = x.reply(xcb_render_query_pict_formats_reply, xcb_render_query_pict_formats(x));
    // What was covered until now is stale until its program has painted it.
    m_repaintedBy = std::chrono::steady_clock::now() + timeToRepaint;
}

QImage ScreenGrabber::grabScreen(QRect rect, const QList<xcb_window_t>& kept)
{
    std::this_thread::sleep_until(m_repaintedBy);
    const std::lock_guard lock(m_mutex);
    const Connection& x = *m_server;
    const auto screen = x.reply(xcb_get_geometry_reply, xcb_get_geometry(x, x.root()));
    rect &= screen ? QRect(0, 0, screen->width, screen->height) : QRect();
    if (rect.isEmpty())
        throw Error("The display is gone.");
    const auto isHidden = [&](const TopLevel& window) { return window.isOurs && !kept.contains(window.client); };

    // Our windows are looked for before and after, so that one that opens or closes just now is left out as well.
    QList<TopLevel> hidden = m_stack.topLevels();
    beginCanvas(rect);
    drawScreen();
    QList<TopLevel> others = m_stack.topLevels();
    hidden += others;
    hidden.removeIf([&](const TopLevel& window) { return !isHidden(window) || !window.geometry.intersects(rect); });
    others.removeIf(isHidden);
    if (!hidden.isEmpty())
        paintOver(hidden, others);
    return finishCanvas();
}

ScreenGrabber::WindowPixels ScreenGrabber::grabWindow(xcb_window_t client)
{
    std::this_thread::sleep_until(m_repaintedBy);
    const std::lock_guard lock(m_mutex);
    const auto window = m_stack.topLevelOf(client);
    const auto details = window ? m_stack.details(*window) : std::nullopt;
    if (details && details->isOrdinary && !details->frame.isEmpty()) {
        beginCanvas(details->frame);
        fill(white);
        if (drawWindow(*window, XCB_NONE))
            return {finishCanvas(), details->frame};
    }
    throw Error("The window is closed or minimised.");
}

void ScreenGrabber::paintOver(const QList<TopLevel>& hidden, const QList<TopLevel>& others) const
{
    const Connection& x = *m_server;
    const Region covered(x);
    QRect bounds;
    for (const TopLevel& window : hidden) {
        xcb_xfixes_union_region(x, covered, Region(x, window), covered);
        bounds |= window.geometry & m_view;
    }
    clipTo(covered);
    fill(black);
    drawWallpaper();
    for (const TopLevel& window : others) {
        if (window.geometry.intersects(bounds))
            drawWindow(window, covered);
    }
}

void ScreenGrabber::beginCanvas(const QRect& view)
{
    const Connection& x = *m_server;
    m_view = view;
    if (const QSize needed = m_canvasSize.expandedTo(view.size()); needed != m_canvasSize) {
        if (m_pixmap) {
            xcb_render_free_picture(x, m_canvas);
            xcb_free_pixmap(x, m_pixmap);
        }
        m_pixmap = xcb_generate_id(x);
        m_canvas = xcb_generate_id(x);
        m_canvasSize = {0, 0};
        // With alpha, so that the server makes it opaque, whatever the depth of the screen and the windows.
        const auto* format = xcb_render_util_find_standard_format(m_formats.get(), XCB_PICT_STANDARD_ARGB_32);
        if (!format
            || !x.succeeded(xcb_create_pixmap_checked(x, 32, m_pixmap, x.root(), quint16(needed.width()),
                                                      quint16(needed.height()))))
            throw Error("The X server has no room for the screenshot.");
        xcb_render_create_picture(x, m_canvas, m_pixmap, format->id, 0, nullptr);
        m_canvasSize = needed;
    }
    clipTo(XCB_NONE);
}

QImage ScreenGrabber::finishCanvas()
{
    QImage pixels = m_reader.read(m_pixmap, m_view.size());
    m_server->dropEvents();
    if (pixels.isNull())
        throw Error("The X server did not deliver the screenshot.");
    return pixels;
}

void ScreenGrabber::clipTo(xcb_xfixes_region_t region) const
{
    xcb_xfixes_set_picture_clip_region(*m_server, m_canvas, region, qint16(-m_view.x()), qint16(-m_view.y()));
}

void ScreenGrabber::fill(quint16 grey) const
{
    const xcb_rectangle_t all{0, 0, quint16(m_view.width()), quint16(m_view.height())};
    xcb_render_fill_rectangles(*m_server, XCB_RENDER_PICT_OP_SRC, m_canvas, {grey, grey, grey, 0xffff}, 1, &all);
}

void ScreenGrabber::drawScreen() const
{
    const Connection& x = *m_server;
    draw(x.root(), x.screen().root_visual, {}, XCB_RENDER_PICT_OP_SRC, XCB_RENDER_CP_SUBWINDOW_MODE);
}

void ScreenGrabber::drawWallpaper() const
{
    const Connection& x = *m_server;
    if (const xcb_pixmap_t wallpaper = x.numbers(x.askProperty(x.root(), "_XROOTPMAP_ID")).value(0))
        draw(wallpaper, x.screen().root_visual, {}, XCB_RENDER_PICT_OP_SRC, XCB_RENDER_CP_REPEAT);
}

bool ScreenGrabber::drawWindow(const TopLevel& window, xcb_xfixes_region_t within) const
{
    const Connection& x = *m_server;
    const xcb_pixmap_t contents = xcb_generate_id(x);
    if (!x.succeeded(xcb_composite_name_window_pixmap_checked(x, window.id, contents)))
        return false;
    const Region shape(x, window);
    if (within)
        xcb_xfixes_intersect_region(x, shape, within, shape);
    clipTo(shape);
    draw(contents, window.visual, window.geometry.topLeft(), XCB_RENDER_PICT_OP_OVER);
    xcb_free_pixmap(x, contents);
    return true;
}

/// `option` is an attribute of the source picture to switch on.
void ScreenGrabber::draw(xcb_drawable_t source, xcb_visualid_t visual, QPoint corner, quint8 operation,
                         quint32 option) const
{
    const Connection& x = *m_server;
    const auto* format = xcb_render_util_find_visual_format(m_formats.get(), visual);
    if (!format)
        return;
    const xcb_render_picture_t picture = xcb_generate_id(x);
    const quint32 on = 1;
    xcb_render_create_picture(x, picture, source, format->format, option, &on);
    const QPoint from = m_view.topLeft() - corner;
    xcb_render_composite(x, operation, picture, XCB_NONE, m_canvas, qint16(from.x()), qint16(from.y()), 0, 0, 0, 0,
                         quint16(m_view.width()), quint16(m_view.height()));
    xcb_render_free_picture(x, picture);
}

} // namespace lumagrid::x11
