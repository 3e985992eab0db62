#pragma once

#include "AccessibleObject.h"
#include "ControlSearch.h"

/// What finding a control and reading its name share.
namespace lumagrid::controlSearch {

using Role = AccessibleObject::Role;
using Fact = AccessibleObject::Fact;

/// An object of a program; the program's own coordinates are the screen's pixels divided by `scale`, less `origin`.
struct Placed {
    AccessibleObject object;
    QRect extents;
    double scale = 1;
    QPoint origin;
};

/// What is known of the program being asked.
struct Program {
    QString name;
    /// Of the window under the point and of the program's windows, which name no control in them.
    QStringList titles;
    /// GTK 4 on X11 gives every position within its window, whatever coordinates are asked for.
    bool speaksWindowCoordinates = false;
    bool isGtk = false;
};

/// A control and those of its ancestors that are needed to name it.
struct Line {
    QList<Control> controls;
    /// Of the control itself.
    Role role{};
    QRect extents;
    /// Of the last of `controls`, which names the control where it is named.
    Role namingRole{};
};

inline double distance(const QRectF& a, const QRectF& b)
{
    return (a.topLeft() - b.topLeft()).manhattanLength() + (a.bottomRight() - b.bottomRight()).manhattanLength();
}

inline bool isMenuItem(Role role)
{
    return role == Role::menu || role == Role::menuItem || role == Role::checkMenuItem || role == Role::radioMenuItem;
}

inline bool isWindow(Role role)
{
    return role == Role::frame || role == Role::dialog || role == Role::window || role == Role::application;
}

inline bool isPressable(Role role)
{
    return isMenuItem(role) || role == Role::pushButton || role == Role::toggleButton || role == Role::checkBox
        || role == Role::radioButton || role == Role::pageTab || role == Role::listItem || role == Role::tableCell
        || role == Role::treeItem || role == Role::link || role == Role::comboBox;
}

/// What the person types into or sets, and which is named by a label of its own.
inline bool isField(Role role)
{
    return role == Role::text || role == Role::passwordText || role == Role::entry || role == Role::spinButton
        || role == Role::comboBox || role == Role::calendar || role == Role::slider;
}

inline bool showsText(Role role)
{
    return role == Role::label || role == Role::staticText;
}

/// Whose insides are found by asking for a point, and may be very large.
inline bool isContent(Role role)
{
    return role == Role::documentWeb || role == Role::documentFrame || role == Role::documentText
        || role == Role::documentSpreadsheet || role == Role::documentPresentation || role == Role::table
        || role == Role::tree || role == Role::treeTable;
}

/// How far down a search goes.
constexpr int deepestTree = 64;
/// Enough for the controls of a large program's open windows, few enough to be asked within the patience.
constexpr int mostVisited = 1500;

/// Walks down from the objects of `level` a level of the tree at a time, each level asked in one go, so that a large
/// tree costs no more round trips than a small one, and no further than a search may: `visit` is given the level and
/// its `wanted` facts, and gives the next level, none to end the walk. `deepest` levels are asked at most.
template <class Visit>
void walkLevels(std::vector<AccessibleObject> level, uint wanted, Visit visit, int deepest = deepestTree)
{
    for (int visited = 0, depth = 0; !level.empty() && visited < mostVisited && depth < deepest; ++depth) {
        if (level.size() > size_t(mostVisited - visited))
            level.erase(level.begin() + (mostVisited - visited), level.end());
        visited += int(level.size());
        const auto facts = AccessibleObject::facts(level, wanted);
        level = visit(level, facts);
    }
}

/// The control of a GTK 4 popover drawn at `pixel` of `popup`, its window in the screen's pixels, asked of the popover
/// itself: found again where it was found last in that popup, else as the menu of the popup's size.
std::optional<AccessibleObject> popoverPickAt(const std::vector<AccessibleObject>& windows, qint64 processID,
                                              const QRect& popup, QPoint pixel, double scale);

/// Whether anything of the control says what it is.
bool isNamed(const Control& control);
/// The control at `object` and those of its ancestors that name it, up to the first that is named, within `limit`.
Line lineOf(std::optional<AccessibleObject> object, int limit, const Program& program);

} // namespace lumagrid::controlSearch
