#include "ControlSearch.h"

#include "AccessibleObject.h"

#include <QRegularExpression>

#include <deque>

namespace lumagrid {

namespace {

using Role = AccessibleObject::Role;
constexpr int deepestTree = 64;
/// Enough for the controls of a large program's open windows, few enough to be asked within the patience.
constexpr int mostVisited = 1500;

/// An object of a program; the program's own coordinates are the screen's pixels divided by `scale`, less `origin`.
struct Placed {
    AccessibleObject object;
    double scale = 1;
    QPoint origin;
};

/// What is known of the program being asked.
struct Program {
    QString name;
    /// GTK 4 on X11 gives every position within its window, whatever coordinates are asked for.
    bool speaksWindowCoordinates = false;
    bool isGtk = false;
};

double distance(const QRectF& a, const QRectF& b)
{
    return (a.topLeft() - b.topLeft()).manhattanLength() + (a.bottomRight() - b.bottomRight()).manhattanLength();
}

bool isMenuItem(Role role)
{
    return role == Role::menu || role == Role::menuItem || role == Role::checkMenuItem || role == Role::radioMenuItem;
}

bool isWindow(Role role)
{
    return role == Role::frame || role == Role::dialog || role == Role::window || role == Role::application;
}

bool isPressable(Role role)
{
    return isMenuItem(role) || role == Role::pushButton || role == Role::toggleButton || role == Role::checkBox
        || role == Role::radioButton || role == Role::pageTab || role == Role::listItem || role == Role::link
        || role == Role::comboBox;
}

/// Whose insides are found by asking for a point, and may be very large.
bool isContent(Role role)
{
    return role == Role::documentWeb || role == Role::documentFrame || role == Role::documentText || role == Role::table
        || role == Role::tree || role == Role::treeTable;
}

/// Nothing on the bus names a window of the X server, or a program's scale: both are told by what fits best.
std::optional<Placed> closestWindow(const std::vector<AccessibleObject>& windows, const ControlSearch& search,
                                    const Program& program)
{
    std::optional<Placed> closest;
    double least = std::numeric_limits<double>::infinity();
    for (const AccessibleObject& window : windows) {
        const QRectF extents = window.extents();
        if (extents.isEmpty())
            continue;
        for (const double scale : {search.scale, 1.0, 2.0}) {
            const QRectF scaled(extents.topLeft() * scale, extents.size() * scale);
            QPoint origin;
            double off = distance(scaled, search.window);
            if (program.speaksWindowCoordinates) {
                // Its window is drawn inside the shadow: where it says so, else in the middle.
                const QSize around = search.window.size() - scaled.size().toSize();
                const QPoint inset = search.shadow.isNull() ? QPoint(around.width() / 2, around.height() / 2)
                                                            : QPoint(search.shadow.left(), search.shadow.top());
                origin = search.window.topLeft() + inset;
                off = distance(scaled.translated(origin), search.window.marginsRemoved(search.shadow));
            }
            if (off < least) {
                least = off;
                closest = Placed{window, scale, QPoint(qRound(origin.x() / scale), qRound(origin.y() / scale))};
            }
        }
    }
    return closest;
}

QPoint local(const ControlSearch& search, double scale, QPoint origin)
{
    return QPoint(int(search.point.x() / scale), int(search.point.y() / scale)) - origin;
}

/// GTK's tabbed panes answer no point within a page, which hangs under its tab and lies elsewhere than the tab.
std::optional<AccessibleObject> pageAt(const AccessibleObject& tabs, QPoint point)
{
    for (const AccessibleObject& tab : tabs.children()) {
        if (tab.role() != Role::pageTab)
            continue;
        for (const AccessibleObject& page : tab.children())
            if (page.isShowing() && page.extents().contains(point))
                return page;
    }
    return std::nullopt;
}

AccessibleObject innermostAt(AccessibleObject object, QPoint point)
{
    for (int depth = 0; depth < deepestTree; ++depth) {
        auto inner = object.descendantAt(point);
        if (!inner && object.role() == Role::pageTabList)
            inner = pageAt(object, point);
        if (!inner)
            break;
        object = std::move(*inner);
    }
    return object;
}

/// A menu, a popover or a panel lies over the window it drops from, while the program lists it under the button that
/// opened it, where asking for a point never reaches: the smallest control on show there, items of menus first.
std::optional<AccessibleObject> pressableAt(const std::vector<AccessibleObject>& windows, QPoint point,
                                            const Program& program)
{
    std::optional<AccessibleObject> best;
    double bestArea = std::numeric_limits<double>::infinity();
    bool bestIsItem = false;
    std::deque<AccessibleObject> open(windows.begin(), windows.end());
    for (int visited = 0; !open.empty() && visited < mostVisited; ++visited) {
        const AccessibleObject object = std::move(open.front());
        open.pop_front();
        // GTK 4 says of few of its widgets that they show; what it hides has no size.
        if (!program.speaksWindowCoordinates && !object.isShowing())
            continue;
        const Role role = object.role();
        if (const QRect extents = isPressable(role) ? object.extents() : QRect(); extents.contains(point)) {
            const double area = double(extents.width()) * extents.height();
            const bool isItem = isMenuItem(role);
            if ((isItem && !bestIsItem) || (isItem == bestIsItem && area < bestArea)) {
                best = object;
                bestArea = area;
                bestIsItem = isItem;
            }
        }
        if (!isContent(role)) {
            for (AccessibleObject& child : object.children())
                open.push_back(std::move(child));
        }
    }
    return best;
}

/// GTK names a widget without a name after its type, such as "GtkButton" or "AdwLeaflet".
bool isTypeName(const QString& name)
{
    static const QRegularExpression type("^[A-Z][a-z]+(?:[A-Z][a-z0-9]*)+$");
    return type.match(name).hasMatch();
}

Control described(const AccessibleObject& object, const Program& program)
{
    Control control = object.describe();
    if (program.isGtk && isTypeName(control.title))
        control.title.clear();
    // An icon button that bears the program's name says what it does in its description, as its tooltip.
    if (!control.description.isEmpty() && control.title.compare(program.name, Qt::CaseInsensitive) == 0)
        control.title.clear();
    return control;
}

bool isNamed(const Control& control)
{
    for (const QString& text : {control.title, control.description, control.text, control.placeholder, control.help}) {
        if (!text.trimmed().isEmpty())
            return true;
    }
    return false;
}

/// The control and its ancestors within the window: a window's title is no name of a control in it.
QList<Control> lineOf(std::optional<AccessibleObject> object, int limit, const Program& program)
{
    QList<Control> controls;
    for (; object && controls.size() < limit && !isWindow(object->role()); object = object->parent())
        controls.append(described(*object, program));
    return controls;
}

} // namespace

ControlSearch::Result ControlSearch::run(int limit) const
{
    Result result;
    const auto application = AccessibleObject::application(processID);
    if (!application)
        return result;
    const QString toolkit = application->toolkit();
    const Program program{.name = application->name(),
                          .speaksWindowCoordinates = toolkit.startsWith("GTK 4"),
                          .isGtk = toolkit.startsWith("GTK", Qt::CaseInsensitive)};
    std::vector<AccessibleObject> windows = application->children();
    if (!program.speaksWindowCoordinates)
        std::erase_if(windows, std::not_fn(&AccessibleObject::isShowing));
    auto closest = closestWindow(windows, *this, program);
    if (!closest)
        return result;
    const bool isListed = qAbs(closest->object.extents().height() * closest->scale - window.height()) <= 2;
    if (inPopup && !isListed && !program.speaksWindowCoordinates)
        closest = Placed{closest->object, qMax(1.0, double(qRound(scale))), {}};
    const QPoint point = local(*this, closest->scale, closest->origin);
    std::optional<AccessibleObject> found;
    if (!inPopup || isListed) {
        found = innermostAt(closest->object, point);
        // LibreOffice answers a point on a tool bar with the bar, not with its button.
        if (const Role role = found->role(); role == Role::toolBar || role == Role::panel || role == Role::filler)
            found = pressableAt({*found}, point, program).value_or(*found);
        result.controls = lineOf(found, limit, program);
    }
    if (std::ranges::none_of(result.controls, isNamed)) {
        // What lies over a window is listed under some control of it, or under another of the program's windows.
        const std::vector<AccessibleObject> within = inPopup ? windows : std::vector{closest->object};
        found = pressableAt(within, point, program);
        result.controls = lineOf(found, limit, program);
    }
    // Only a control that a press acts on is remembered for the press: a page or a pane changes beneath the pointer.
    if (found && !result.controls.isEmpty() && (inPopup || isPressable(found->role()))) {
        const QRect extents = found->extents().translated(closest->origin);
        result.item = QRect(extents.topLeft() * closest->scale, extents.size() * closest->scale);
    }
    return result;
}

} // namespace lumagrid
