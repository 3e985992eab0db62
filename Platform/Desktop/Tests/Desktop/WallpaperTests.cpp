/*
 * Checks that a screenshot without our windows shows the wallpaper exactly where our masked window
 * covers the screen, and leaves the rest alone.
 */
#include <Desktop/X11/Connection.h>
#include <DesktopTestSupport/RealDesktop.h>
#include <Testing/Testing.h>

using namespace lumagrid;

TEST(Wallpaper, TakesThePlaceOfOurWindowAndOnlyOfItsShape)
{
    Desktop& desktop = useRealDesktop();
    // Announced but not put on the screen, which stays black: so it shows exactly where we have painted.
    const auto server = x11::Connection::open();
    // The pixmap goes when its connection closes, so the server object must last until the end of
    // the test.
    const x11::Connection& x = *server;
    const quint32 tile = xcb_generate_id(x), pen = xcb_generate_id(x), blue = 0x0000ff;
    const xcb_rectangle_t all{0, 0, 8, 8};
    xcb_create_pixmap(x, x.screen().root_depth, tile, x.root(), all.width, all.height);
    xcb_create_gc(x, pen, tile, XCB_GC_FOREGROUND, &blue);
    xcb_poly_fill_rectangle(x, tile, pen, 1, &all);
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, x.root(), x.atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &tile);
    // The screenshot does not come through this connection, so the server must have handled these
    // requests first.
    x.sync();

    // A frame 10 points thick; its hole must stay black.
    const QRegion ring = QRegion(0, 0, 100, 80) - QRegion(10, 10, 80, 60);
    QWidget outline(nullptr, Qt::ToolTip);
    outline.setGeometry(220, 130, 100, 80);
    outline.setMask(ring);
    outline.show();

    QImage expected(200, 200, QImage::Format_RGB32);
    expected.fill(Qt::black);
    // The window is at 220, 130 and the picture starts at 200, 100, which makes the offset 20, 30.
    for (const QRect& part : ring.translated(20, 30))
        QPainter(&expected).fillRect(part, Qt::blue);
    EXPECT_TRUE(
        eventually([&] { return await(desktop.captureScreen({200, 100, 200, 200}, OwnWindows::none)) == expected; }));
}
