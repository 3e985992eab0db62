#include "ControlSearch.h"

#include "AccessibleObject.h"
#include "ControlSearchParts.h"

#include <QRegularExpression>

namespace lumagrid {

namespace {

using namespace controlSearch;

/// Nothing on the bus names a window of the X server, or a program's scale: both are told by what fits best.
std::optional<Placed> closestWindow(const std::vector<Placed>& windows, const ControlSearch& search,
                                    const Program& program)
{
    std::optional<Placed> closest;
    double least = std::numeric_limits<double>::infinity();
    for (const Placed& window : windows) {
        const QRectF extents = window.extents;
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
                closest = Placed{window.object, window.extents, scale,
                                 QPoint(qRound(origin.x() / scale), qRound(origin.y() / scale))};
            }
        }
    }
    return closest;
}

QPoint local(QPoint pixel, double scale, QPoint origin)
{
    return QPoint(int(pixel.x() / scale), int(pixel.y() / scale)) - origin;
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

/// Nothing when the window holds nothing there that hit-testing finds.
std::optional<AccessibleObject> innermostAt(const AccessibleObject& window, QPoint point)
{
    std::optional<AccessibleObject> object;
    for (int depth = 0; depth < deepestTree; ++depth) {
        auto inner = (object ? *object : window).descendantAt(point);
        if (!inner && object && object->role() == Role::pageTabList)
            inner = pageAt(*object, point);
        if (!inner)
            break;
        object = std::move(inner);
    }
    return object;
}

/// A menu, a popover or a panel lies over the window it drops from, while the program lists it under the button that
/// opened it, where asking for a point never reaches: the smallest control on show there, items of menus first.
/// `within` is where the control must lie; once an item of a menu is found there, nothing else is looked for. A
/// `guided` search looks only for items of menus, and only in menus and what holds the point, which is quick in a
/// large program.
std::optional<AccessibleObject> pressableAt(const std::vector<AccessibleObject>& windows, QPoint point,
                                            const Program& program, std::optional<QRect> within = std::nullopt,
                                            bool guided = false)
{
    std::optional<AccessibleObject> best;
    double bestArea = std::numeric_limits<double>::infinity();
    bool bestIsItem = false;
    std::vector<Role> parents(windows.size());
    walkLevels(
        windows, Fact::roleFact | Fact::stateFact | Fact::extentsFact | Fact::childrenFact,
        [&](const std::vector<AccessibleObject>& level, const std::vector<AccessibleObject::Facts>& facts) {
            std::vector<AccessibleObject> next;
            std::vector<Role> nextParents;
            const auto isOpener = [&](size_t index) {
                return facts[index].role == Role::menu
                    && (parents[index] == Role::menuBar || parents[index] == Role::menu);
            };
            // GTK 2 says of no menu that it is open: then the open one is told by the popup, which drops from it or
            // opens beside it.
            bool saysOpen = false;
            for (size_t index = 0; index < level.size(); ++index)
                saysOpen = saysOpen || (isOpener(index) && facts[index].isOpen);
            const auto opensHere = [&](const QRect& opener) {
                return within
                    && (qAbs(opener.left() - within->left()) <= 8 || qAbs(opener.right() - within->left()) <= 8);
            };
            for (size_t index = 0; index < level.size(); ++index) {
                const AccessibleObject::Facts& object = facts[index];
                // GTK 4 says of few of its widgets that they show; what it hides has no size. GTK 2 says it of no item
                // of an open menu, which lies in the popup while those of closed menus lie nowhere.
                const bool isPlaced = within && isMenuItem(object.role) && within->contains(object.extents);
                if (!program.speaksWindowCoordinates && !object.isShowing && !isPlaced)
                    continue;
                const bool isWithin = !within || within->contains(object.extents);
                const bool isCandidate = guided ? isMenuItem(object.role) : isPressable(object.role);
                if (isCandidate && object.extents.contains(point) && isWithin) {
                    const double area = double(object.extents.width()) * object.extents.height();
                    const bool isItem = isMenuItem(object.role);
                    if ((isItem && !bestIsItem) || (isItem == bestIsItem && area < bestArea)) {
                        best = level[index];
                        bestArea = area;
                        bestIsItem = isItem;
                    }
                }
                // GTK 4 lists a popover as a window of its own, so what lies at the point lies within what holds it. A
                // menu of a menu bar holds items on show only while it is open, and a large program has many.
                const bool isMenu = object.role == Role::menuBar || isMenuItem(object.role);
                // GTK 4 gives the page of a stack no place, and answers no point within it nor within its lists.
                const bool isUnplaced = program.speaksWindowCoordinates && object.extents.isEmpty();
                // What opened a popup lies next to it.
                const bool isNextToPopup =
                    guided && within && object.extents.intersects(within->adjusted(-32, -32, 32, 32));
                const bool mayHold = ((!program.speaksWindowCoordinates && !guided) || object.extents.contains(point)
                                      || (guided && isMenu) || isUnplaced || isNextToPopup)
                    && (!isOpener(index) || object.isOpen || (!saysOpen && opensHere(object.extents)))
                    && (!isContent(object.role) || program.speaksWindowCoordinates)
                    // Nor does a menu lie within a tool bar, whose many buttons a busy program answers slowly.
                    && !(guided && (object.role == Role::toolBar || object.role == Role::statusBar))
                    // A menu bar without a size is one the program keeps hidden, with all the menus of the shown one.
                    && !(guided && object.role == Role::menuBar && object.extents.isEmpty()
                         && !program.speaksWindowCoordinates);
                if (mayHold) {
                    next.insert(next.end(), object.children.begin(), object.children.end());
                    nextParents.insert(nextParents.end(), object.children.size(), object.role);
                }
            }
            parents = std::move(nextParents);
            return bestIsItem ? std::vector<AccessibleObject>() : next;
        });
    return best;
}

/// GTK 4 places the items of a popover elsewhere than it draws them, but keeps their order and their sizes, and gives
/// the items of closed popovers no size: the item on show whose place within all items on show is the point's place
/// within the popup, measured from the middle, as the popup's margins are alike on both sides.
std::optional<AccessibleObject> popoverItemAt(const std::vector<AccessibleObject>& windows, QPoint pixel,
                                              const QRect& popup, double scale)
{
    std::vector<std::pair<AccessibleObject, QRect>> items;
    walkLevels(windows, Fact::roleFact | Fact::extentsFact | Fact::childrenFact,
               [&](const std::vector<AccessibleObject>& level, const std::vector<AccessibleObject::Facts>& facts) {
                   std::vector<AccessibleObject> next;
                   for (size_t index = 0; index < level.size(); ++index) {
                       const AccessibleObject::Facts& object = facts[index];
                       if (isMenuItem(object.role) && object.role != Role::menu && !object.extents.isEmpty())
                           items.emplace_back(level[index], object.extents);
                       if (!isContent(object.role) && object.role != Role::menuItem)
                           next.insert(next.end(), object.children.begin(), object.children.end());
                   }
                   return next;
               });
    if (items.empty())
        return std::nullopt;
    QRect all;
    for (const auto& [item, extents] : items)
        all |= extents;
    const QPointF offset = (QPointF(pixel) - QRectF(popup).center()) / scale;
    const QPoint point = (QPointF(all.center()) + offset).toPoint();
    for (const auto& [item, extents] : items) {
        if (extents.contains(point))
            return item;
    }
    return std::nullopt;
}

/// A web page's combo box keeps the options of its open list where the closed list lies, so that a point on the box
/// finds one of them while the list is open, as it is the moment the press lands that opened it: the box itself.
std::optional<AccessibleObject> comboHolding(const std::optional<AccessibleObject>& found, QPoint point)
{
    if (!found)
        return std::nullopt;
    auto facts = AccessibleObject::facts({*found}, Fact::roleFact | Fact::parentFact).front();
    if (facts.role != Role::menuItem && facts.role != Role::listItem)
        return std::nullopt;
    for (int depth = 0; facts.parent && depth < 3; ++depth) {
        const AccessibleObject ancestor = *facts.parent;
        facts = AccessibleObject::facts({ancestor}, Fact::roleFact | Fact::extentsFact | Fact::parentFact).front();
        if (facts.role == Role::comboBox)
            return facts.extents.contains(point) ? std::optional(ancestor) : std::nullopt;
        if (isWindow(facts.role))
            break;
    }
    return std::nullopt;
}

/// What the last press landed on, if it opens a list or a menu: the combo box or the menu there, with its facts.
std::optional<std::pair<AccessibleObject, AccessibleObject::Facts>> openerAt(const std::vector<Placed>& windows,
                                                                             QPoint opener)
{
    for (const Placed& window : windows) {
        if (!window.extents.contains(opener))
            continue;
        auto inner = innermostAt(window.object, opener);
        // The innermost may be a text or an option within it.
        for (int depth = 0; inner && depth < 3; ++depth) {
            auto facts = AccessibleObject::facts(
                             {*inner}, Fact::roleFact | Fact::stateFact | Fact::extentsFact | Fact::parentFact)
                             .front();
            if (facts.role == Role::comboBox || facts.role == Role::menu)
                return std::pair(*inner, std::move(facts));
            if (isWindow(facts.role))
                break;
            inner = facts.parent;
        }
        if (inner)
            break;
    }
    return std::nullopt;
}

/// A list that a web page opens from its combo box is drawn in a window that the program lists nothing under, while
/// the options stay under the combo box, placed as the closed list would hold them: the option whose row in the open
/// list, whose rows are all alike, holds the point. The press that opens the list lands within the combo box, and the
/// list may open over it: only a point outside the box, while the box says it is open, is on an option.
std::optional<AccessibleObject> optionAt(const AccessibleObject& box, const AccessibleObject::Facts& facts,
                                         QPoint point, const QRect& popup)
{
    if (!facts.isOpen || facts.extents.contains(point) || popup.height() <= 0 || !popup.contains(point))
        return std::nullopt;
    // The options, within a list of their own or straight under the combo box.
    std::vector<AccessibleObject> options;
    walkLevels(
        AccessibleObject::facts({box}, Fact::childrenFact).front().children, Fact::roleFact | Fact::childrenFact,
        [&](const std::vector<AccessibleObject>& level, const std::vector<AccessibleObject::Facts>& facts) {
            std::vector<AccessibleObject> next;
            for (size_t index = 0; index < level.size(); ++index) {
                if (facts[index].role == Role::menuItem || facts[index].role == Role::listItem)
                    options.push_back(level[index]);
                next.insert(next.end(), facts[index].children.begin(), facts[index].children.end());
            }
            return options.empty() ? next : std::vector<AccessibleObject>();
        },
        2);
    // A long list shows some of its options and scrolls, and which row is which is not told: rather no name than a
    // wrong one.
    constexpr int lowestRow = 16;
    if (options.empty() || popup.height() < lowestRow * qsizetype(options.size()))
        return std::nullopt;
    const auto row = qsizetype(point.y() - popup.top()) * qsizetype(options.size()) / popup.height();
    return options[size_t(std::clamp<qsizetype>(row, 0, qsizetype(options.size()) - 1))];
}

/// The items of a menu that a press opened lie in the popup, and those of its submenus in theirs: the smallest item
/// within the popup that holds the point. A few questions, where a walk through a large program's windows is too slow
/// for a program that answers one question a turn.
std::optional<AccessibleObject> itemOfMenu(const AccessibleObject& menu, QPoint point, const QRect& popup)
{
    constexpr int deepestSubmenu = 3;
    std::optional<AccessibleObject> best;
    double bestArea = std::numeric_limits<double>::infinity();
    walkLevels(
        AccessibleObject::facts({menu}, Fact::childrenFact).front().children,
        Fact::roleFact | Fact::extentsFact | Fact::childrenFact,
        [&](const std::vector<AccessibleObject>& level, const std::vector<AccessibleObject::Facts>& facts) {
            std::vector<AccessibleObject> next;
            for (size_t index = 0; index < level.size(); ++index) {
                const AccessibleObject::Facts& item = facts[index];
                if (!isMenuItem(item.role))
                    continue;
                const double area = double(item.extents.width()) * item.extents.height();
                if (item.extents.contains(point) && popup.contains(item.extents) && area < bestArea) {
                    best = level[index];
                    bestArea = area;
                }
                if (item.role == Role::menu)
                    next.insert(next.end(), item.children.begin(), item.children.end());
            }
            return best ? std::vector<AccessibleObject>() : next;
        },
        deepestSubmenu);
    return best;
}

} // namespace

ControlSearch::Result ControlSearch::run(int limit) const
{
    Result result;
    const auto application = AccessibleObject::application(processID, patience);
    if (!application)
        return result;
    const auto [name, toolkit] = application->program();
    Program program{.name = name,
                    .titles = {title},
                    .speaksWindowCoordinates = toolkit.startsWith("GTK 4"),
                    .isGtk = toolkit.startsWith("GTK", Qt::CaseInsensitive)};
    std::vector<AccessibleObject> windows = application->children();
    std::vector<Placed> placed;
    const auto facts = AccessibleObject::facts(windows, Fact::stateFact | Fact::extentsFact | Fact::controlFact);
    for (size_t index = 0; index < windows.size(); ++index) {
        program.titles.append(facts[index].control.title);
        if (program.speaksWindowCoordinates || facts[index].isShowing)
            placed.push_back({windows[index], facts[index].extents});
    }
    program.titles.removeAll(QString());
    windows.clear();
    for (const Placed& window : placed)
        windows.push_back(window.object);
    auto closest = closestWindow(placed, *this, program);
    if (!closest)
        return result;
    const bool isListed = qAbs(closest->extents.height() * closest->scale - window.height()) <= 2;
    if (inPopup && !isListed && !program.speaksWindowCoordinates)
        closest = Placed{closest->object, closest->extents, qMax(1.0, double(qRound(scale))), {}};
    const QPoint point = local(this->point, closest->scale, closest->origin);
    std::optional<AccessibleObject> found;
    Line line;
    if (!inPopup || isListed) {
        found = innermostAt(closest->object, point);
        if (auto box = comboHolding(found, point))
            found = std::move(box);
        line = lineOf(found, limit, program);
        // LibreOffice answers a point on a tool bar with the bar, not with its button.
        if (found && (line.role == Role::toolBar || line.role == Role::panel || line.role == Role::filler)) {
            if (auto pressable = pressableAt({*found}, point, program)) {
                found = std::move(pressable);
                line = lineOf(found, limit, program);
            }
        }
    }
    if (inPopup && !isListed && program.speaksWindowCoordinates && std::ranges::none_of(line.controls, isNamed)) {
        found = popoverPickAt(windows, processID, window, this->point, closest->scale);
        line = lineOf(found, limit, program);
    }
    if (inPopup && !isListed && program.speaksWindowCoordinates && std::ranges::none_of(line.controls, isNamed)) {
        found = popoverItemAt(windows, this->point, window.marginsRemoved(shadow), closest->scale);
        line = lineOf(found, limit, program);
    }
    if (inPopup && opener && std::ranges::none_of(line.controls, isNamed)) {
        const QRect popup(local(window.topLeft(), closest->scale, closest->origin),
                          local(window.bottomRight(), closest->scale, closest->origin));
        if (const auto pressed = openerAt(placed, local(*opener, closest->scale, closest->origin))) {
            const auto& [object, facts] = *pressed;
            if (auto item = facts.role == Role::comboBox ? optionAt(object, facts, point, popup)
                                                         : itemOfMenu(object, point, popup.adjusted(-1, -1, 1, 1))) {
                found = std::move(item);
                line = lineOf(found, limit, program);
            }
        }
    }
    if (std::ranges::none_of(line.controls, isNamed)) {
        // What lies over a window is listed under some control of it, or under another of the program's windows.
        const std::vector<AccessibleObject> within = inPopup ? windows : std::vector{closest->object};
        // Within the popup that is under the point, which a submenu may overlap.
        const QPoint corner = local(window.topLeft(), closest->scale, closest->origin);
        const QRect popup(corner, local(window.bottomRight(), closest->scale, closest->origin));
        const auto inside = inPopup ? std::optional(popup.adjusted(-1, -1, 1, 1)) : std::nullopt;
        found = pressableAt(within, point, program, inside, true);
        if (!found)
            found = pressableAt(within, point, program, inside);
        line = lineOf(found, limit, program);
    }
    result.controls = line.controls;
    result.isComplete = !application->hasRunOutOfTime();
    // Only a control that a press acts on is remembered for the press: a page or a pane changes beneath the pointer.
    // A part of a button that says nothing, such as a web page's text within it, is pressed with the button.
    const bool isPressed = isPressable(line.role) || line.role == Role::label || isPressable(line.namingRole);
    if (found && !result.controls.isEmpty() && (inPopup || isPressed)) {
        const QRect extents = line.extents.translated(closest->origin);
        result.item = QRect(extents.topLeft() * closest->scale, extents.size() * closest->scale);
        // A popover that slides open says it is elsewhere a moment after it was found here.
        if (!result.item.contains(this->point))
            result.item = QRect(this->point, QSize(1, 1));
    }
    return result;
}

} // namespace lumagrid
