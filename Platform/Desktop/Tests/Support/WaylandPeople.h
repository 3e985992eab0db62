#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>

// For the tests that run on the private Wayland desktop: what a person and other programs do there.
namespace lumagrid {

/// The pointer of a person, through the compositor's own remote desktop: it reaches Wayland windows, which an X11
/// client's fake input does not, and asks nothing.
class WaylandPointer {
public:
    WaylandPointer();
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    /// In the compositor's pixels.
    void click(QPoint pixel) const;

private:
    QString m_session;
    QString m_stream;
};

/// A GTK program, native on Wayland, full screen or of the size given, which shows `pagePattern` one pixel per pixel
/// and turns the page on each Right Arrow.
class WaylandBook {
public:
    explicit WaylandBook(const QString& title = "Book", QSize size = {});
    ~WaylandBook();

    /// The page that it has drawn last.
    int page();
    bool hasKeyboard();

private:
    void read();

    QProcess m_process;
    int m_page = 0;
    bool m_focused = false;
};

} // namespace lumagrid
