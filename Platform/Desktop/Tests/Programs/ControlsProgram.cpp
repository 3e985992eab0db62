// A GTK program with named controls and a menu. It tells on its standard output where they are and what happens.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

/// White until the first press on a button, and red from then on: a step must show the picture from before its click.
GtkWidget* lamp = nullptr;
// Set by the first press and never cleared.
bool lampIsLit = false;

// Prints the place in device pixels: the origin of the top-level window plus the offset in it,
// times the scale. With an origin of 50, an offset of 10 and scale 2, that is 120. An item of an
// open menu counts from the menu's own window.
gboolean tellPlace(GtkWidget* widget, cairo_t*, const char* name)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int left = 0, above = 0, x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &left, &above);
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    const int scale = gtk_widget_get_scale_factor(widget);
    std::printf("place %d %d %d %d %s\n", (left + x) * scale, (above + y) * scale,
                gtk_widget_get_allocated_width(widget) * scale, gtk_widget_get_allocated_height(widget) * scale, name);
    // False lets the drawing go on to other handlers and to the children.
    return false;
}

// The place is told anew at each drawing, so the latest line for a name is the valid one, and a
// widget that was never drawn has none. The name is kept as a bare pointer and must outlive the
// widget, as a literal does.
GtkWidget* told(GtkWidget* widget, const char* name)
{
    g_signal_connect_after(widget, "draw", G_CALLBACK(tellPlace), const_cast<char*>(name));
    return widget;
}

void tellClick(GtkWidget*, const char* name)
{
    std::printf("click %s\n", name);
}

void lightLamp()
{
    lampIsLit = true;
    // Only asks for a repaint, which happens once control is back in the main loop.
    gtk_widget_queue_draw(lamp);
}

gboolean drawLamp(GtkWidget*, cairo_t* painter)
{
    // The negated flag serves as green and blue: 1, 1, 1 is white and 1, 0, 0 is red.
    cairo_set_source_rgb(painter, 1, !lampIsLit, !lampIsLit);
    cairo_paint(painter);
    return false;
}

// "pressed" comes when the mouse button goes down and "clicked" when it is released, so the lamp
// turns red before the click is told.
GtkWidget* button(GtkWidget* widget, const char* name)
{
    g_signal_connect(widget, "pressed", G_CALLBACK(lightLamp), nullptr);
    g_signal_connect(widget, "clicked", G_CALLBACK(tellClick), const_cast<char*>(name));
    return told(widget, name);
}

GtkWidget* menuBar()
{
    GtkWidget* menu = gtk_menu_new();
    for (const char* name : {"New", "Open", "Print"}) {
        GtkWidget* item = told(gtk_menu_item_new_with_label(name), name);
        // A chosen item tells its click but leaves the lamp as it is.
        g_signal_connect(item, "activate", G_CALLBACK(tellClick), const_cast<char*>(name));
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
    GtkWidget* file = told(gtk_menu_item_new_with_label("File"), "File");
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(file), menu);
    GtkWidget* bar = gtk_menu_bar_new();
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), file);
    return bar;
}

} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    // Needs a title, left, top, width and height. The count comes after gtk_init(), which takes
    // its own options out of the arguments.
    if (argc < 6)
        return EXIT_FAILURE;
    // Output to a pipe would otherwise be held back in blocks, and a reader would wait for lines
    // already printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", false, nullptr);

    // This button has no label, so only its accessible description can give it a name.
    GtkWidget* described = gtk_button_new();
    atk_object_set_description(gtk_widget_get_accessible(described), "Share");
    GtkWidget* search = gtk_entry_new();
    gtk_entry_set_placeholder_text(GTK_ENTRY(search), "Search");
    // The field holds text as well as a placeholder, so a name taken from its content would differ
    // from "Search".
    gtk_entry_set_text(GTK_ENTRY(search), "a secret");
    lamp = gtk_drawing_area_new();
    gtk_widget_set_vexpand(lamp, true);
    g_signal_connect(lamp, "draw", G_CALLBACK(drawLamp), nullptr);

    GtkWidget* tabs = gtk_notebook_new();
    gtk_notebook_append_page(GTK_NOTEBOOK(tabs), button(gtk_button_new_with_label("Apply"), "Apply"),
                             gtk_label_new("General"));
    // This page is not the open one, so its button exists without being visible, and its place is
    // not told.
    gtk_notebook_append_page(GTK_NOTEBOOK(tabs), gtk_button_new_with_label("Hidden"), gtk_label_new("More"));

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    for (GtkWidget* widget : {menuBar(), button(gtk_button_new_with_label("Save"), "Save"),
                              button(gtk_button_new_with_label("Cancel"), "Cancel"), button(described, "Share"),
                              told(search, "Search"), tabs, told(lamp, "lamp")})
        gtk_container_add(GTK_CONTAINER(column), widget);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_container_add(GTK_CONTAINER(window), told(column, "content"));
    gtk_window_set_title(GTK_WINDOW(window), argv[1]);
    // With static gravity the position applies to the content and not to the frame that the window
    // manager adds.
    gtk_window_set_gravity(GTK_WINDOW(window), GDK_GRAVITY_STATIC);
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[2]), std::atoi(argv[3]));
    gtk_window_set_default_size(GTK_WINDOW(window), std::atoi(argv[4]), std::atoi(argv[5]));
    // Comes after the handlers are connected, so that the first drawing already tells the places.
    gtk_widget_show_all(window);
    // Nothing here quits the main loop, so the program runs until it is ended from outside.
    gtk_main();
}
