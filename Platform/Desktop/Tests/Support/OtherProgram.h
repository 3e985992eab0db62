#pragma once

#include <Desktop/DesktopTypes.h>

#include <QProcess>

namespace lumagrid {

/// A program in another process on the private desktop, at our scale, from when its window shows until it is dropped.
class OtherProgram {
public:
    enum class Kind {
        /// Qt: shows `pagePattern` from page 1, and turns the page on each Right Arrow.
        pages,
        /// The same with a button "Bookmark".
        pagesWithButton,
        /// GTK: a menu "File" of "New", "Open" and "Print"; "Save", "Cancel", "Share" and a field "Search"; a button
        /// "Apply" on the first of two tabs; and a "lamp" that is white until a button is pressed, then red.
        controls,
    };

    /// `content` is the window without its title bar, in points.
    explicit OtherProgram(Kind kind, QRect content = {100, 100, 400, 300}, QString title = "Other program");
    ~OtherProgram();

    qint64 processID() const { return m_process.processId(); }
    /// As the desktop lists it now; empty when it does not.
    DesktopWindow window() const;
    /// Where "content" or a control is, in points. Waits until it has been drawn.
    QRectF place(const QString& name);
    /// The keys that have arrived, such as "Ctrl+Shift+Right".
    QStringList keys() { return told("key "); }
    /// The names of what has been clicked.
    QStringList clicks() { return told("click "); }
    /// The page that was drawn last.
    int page();

    /// Gives it the keyboard, and waits for that.
    void focus() const;
    void freeze() const;
    /// Ends it, and waits until its window is gone.
    void close();

private:
    QStringList told(const QString& prefix);

    QProcess m_process;
    QStringList m_lines;
};

} // namespace lumagrid
