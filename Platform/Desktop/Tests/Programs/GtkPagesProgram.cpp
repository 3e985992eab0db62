// A GTK program with known pixels, full screen, which turns a page on each Right Arrow: `pagePattern` drawn one pixel
// per pixel. Run natively on Wayland, where no X11 client can see or type into it. It tells on its standard output
// which page it has drawn.
//   GtkPagesProgram [TITLE [WIDTH HEIGHT]]     with a size: a window of that size without decorations

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

int page = 1;

gboolean draw(GtkWidget* widget, cairo_t* cairo, gpointer)
{
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* bytes = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<guint32*>(bytes + y * stride);
        for (int x = 0; x < width; ++x)
            row[x] = 0xff000000u | guint32(x & 0xff) << 16 | guint32(y & 0xff) << 8 | guint32(page & 0xff);
    }
    cairo_surface_mark_dirty(surface);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_paint(cairo);
    cairo_surface_destroy(surface);
    std::printf("page %d %d %d\n", page, width, height);
    std::fflush(stdout);
    return TRUE;
}

gboolean keyPressed(GtkWidget* widget, GdkEventKey* event, gpointer)
{
    std::printf("key %s\n", gdk_keyval_name(event->keyval));
    std::fflush(stdout);
    if (event->keyval == GDK_KEY_Right) {
        ++page;
        gtk_widget_queue_draw(widget);
    }
    return TRUE;
}

gboolean focusChanged(GtkWidget*, GdkEventFocus* event, gpointer)
{
    std::printf("focus %d\n", event->in ? 1 : 0);
    std::fflush(stdout);
    return FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), argc > 1 ? argv[1] : "Pages");
    gtk_widget_set_app_paintable(window, TRUE);
    g_signal_connect(window, "draw", G_CALLBACK(draw), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(keyPressed), nullptr);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(focusChanged), nullptr);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(focusChanged), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (argc > 3) {
        gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
        gtk_window_set_default_size(GTK_WINDOW(window), std::atoi(argv[2]), std::atoi(argv[3]));
    } else {
        gtk_window_fullscreen(GTK_WINDOW(window));
    }
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
