#include "ControlSearch.h"

#include "AccessibleObject.h"

namespace lumagrid {

namespace {

using Role = AccessibleObject::Role;
constexpr int deepestTree = 64;

/// An object of a program, and how many of the screen's pixels make one of that program's.
struct Scaled {
    AccessibleObject object;
    double scale;
};

double distance(const QRectF& a, const QRectF& b)
{
    return (a.topLeft() - b.topLeft()).manhattanLength() + (a.bottomRight() - b.bottomRight()).manhattanLength();
}

/// Nothing on the bus names a window of the X server, or a program's scale: both are told by what fits best.
std::optional<Scaled> closestWindow(const std::vector<AccessibleObject>& windows, const QRect& target,
                                    double likelyScale)
{
    std::optional<Scaled> closest;
    double least = std::numeric_limits<double>::infinity();
    for (const AccessibleObject& window : windows) {
        const QRectF extents = window.extents();
        for (const double scale : {likelyScale, 1.0, 2.0}) {
            const double off = distance({extents.topLeft() * scale, extents.size() * scale}, target);
            if (!extents.isEmpty() && off < least) {
                least = off;
                closest = {window, scale};
            }
        }
    }
    return closest;
}

bool isMenuItem(Role role)
{
    return role == Role::menu || role == Role::menuItem || role == Role::checkMenuItem || role == Role::radioMenuItem;
}

/// GTK lists an open menu not as a window but under the bar or box that it drops from.
std::optional<AccessibleObject> menuItemAt(const AccessibleObject& container, QPoint point, int depth = 0)
{
    if (depth == deepestTree)
        return std::nullopt;
    for (const AccessibleObject& child : container.children()) {
        if (!child.isShowing())
            continue;
        const Role role = child.role();
        const bool mayHoldMenu = role == Role::menu || role == Role::menuBar || role == Role::comboBox
            || role == Role::toolBar || role == Role::panel || role == Role::filler;
        if (auto item = mayHoldMenu ? menuItemAt(child, point, depth + 1) : std::nullopt)
            return item;
        if (isMenuItem(role) && child.extents().contains(point))
            return child;
    }
    return std::nullopt;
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

std::optional<Scaled> controlAt(const ControlSearch& search, const AccessibleObject& application)
{
    std::vector<AccessibleObject> windows = application.children();
    std::erase_if(windows, std::not_fn(&AccessibleObject::isShowing));
    const auto closest = closestWindow(windows, search.window, search.scale);
    if (!closest)
        return std::nullopt;

    const auto scaled = [&](double scale) {
        return QPoint(int(search.point.x() / scale), int(search.point.y() / scale));
    };
    const bool isListed = qAbs(closest->object.extents().height() * closest->scale - search.window.height()) <= 2;
    if (!search.inPopup || isListed)
        return Scaled{innermostAt(closest->object, scaled(closest->scale)), closest->scale};

    const double scale = qMax(1, qRound(search.scale));
    for (const AccessibleObject& window : windows) {
        if (auto item = menuItemAt(window, scaled(scale)))
            return Scaled{std::move(*item), scale};
    }
    return std::nullopt;
}

} // namespace

ControlSearch::Result ControlSearch::run(int limit) const
{
    const auto application = AccessibleObject::application(processID);
    const auto found = application ? controlAt(*this, *application) : std::nullopt;
    Result result;
    if (found && inPopup && isMenuItem(found->object.role())) {
        const QRect extents = found->object.extents();
        result.item = QRect(extents.topLeft() * found->scale, extents.size() * found->scale);
    }
    for (auto object = found ? std::optional(found->object) : std::nullopt;
         object && result.controls.size() < limit && object->role() != Role::application; object = object->parent())
        result.controls.append(object->describe());
    return result;
}

} // namespace lumagrid
