#pragma once

// Clicks on Debian's own programs, each with a home of its own, and the names that the clicks are given as the click
// run gives them: asked for the moment the click is heard.

#include <QPoint>
#include <QStringList>

namespace lumagrid::foreign {

/// A click, or keys pressed instead when `keys` is set.
struct Click {
    /// From the top left of the main window's frame, in pixels.
    QPoint at;
    /// What a person would write for it, read from the program's screen; none where the screen shows nothing to
    /// read, such as an icon without a tooltip, which is clicked all the same.
    QString name;
    const char* keys = nullptr;
};

struct Program {
    /// "HOME" in it stands for the program's home, which holds the pages `page.html` and `order.html`.
    QStringList command;
    /// Part of the main window's title, once it is ready.
    QString title;
    QList<Click> clicks;
    /// Added to the environment, as NAME=value.
    QStringList environment = {};
};

/// Runs the program, clicks it and expects each click to be named as written.
void expectNamed(const Program& program);

} // namespace lumagrid::foreign
