#include "ControlSearch.h"

#include "AccessibleObject.h"

#include <QRegularExpression>

namespace lumagrid {

namespace {

using Role = AccessibleObject::Role;
using Fact = AccessibleObject::Fact;
constexpr int deepestTree = 64;
/// Enough for the controls of a large program's open windows, few enough to be asked within the patience.
constexpr int mostVisited = 1500;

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
        || role == Role::radioButton || role == Role::pageTab || role == Role::listItem || role == Role::tableCell
        || role == Role::treeItem || role == Role::link || role == Role::comboBox;
}

/// What the person types into or sets, and which is named by a label of its own.
bool isField(Role role)
{
    return role == Role::text || role == Role::passwordText || role == Role::entry || role == Role::spinButton
        || role == Role::comboBox || role == Role::calendar || role == Role::slider;
}

bool showsText(Role role)
{
    return role == Role::label || role == Role::staticText;
}

/// Whose insides are found by asking for a point, and may be very large.
bool isContent(Role role)
{
    return role == Role::documentWeb || role == Role::documentFrame || role == Role::documentText || role == Role::table
        || role == Role::tree || role == Role::treeTable;
}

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
    // A level of the tree at a time, each asked in one go: a large tree is as deep as a small one.
    std::vector<AccessibleObject> level = windows;
    std::vector<Role> parents(level.size());
    for (int visited = 0, depth = 0; !level.empty() && visited < mostVisited && depth < deepestTree && !bestIsItem;
         ++depth) {
        if (level.size() > size_t(mostVisited - visited))
            level.erase(level.begin() + (mostVisited - visited), level.end());
        visited += int(level.size());
        const auto facts =
            AccessibleObject::facts(level, Fact::roleFact | Fact::stateFact | Fact::extentsFact | Fact::childrenFact);
        std::vector<AccessibleObject> next;
        std::vector<Role> nextParents;
        const auto isOpener = [&](size_t index) {
            return facts[index].role == Role::menu && (parents[index] == Role::menuBar || parents[index] == Role::menu);
        };
        // GTK 2 says of no menu that it is open: then the open one is told by the popup, which drops from it or opens
        // beside it.
        bool saysOpen = false;
        for (size_t index = 0; index < level.size(); ++index)
            saysOpen = saysOpen || (isOpener(index) && facts[index].isOpen);
        const auto opensHere = [&](const QRect& opener) {
            return within && (qAbs(opener.left() - within->left()) <= 8 || qAbs(opener.right() - within->left()) <= 8);
        };
        for (size_t index = 0; index < level.size(); ++index) {
            const AccessibleObject::Facts& object = facts[index];
            // GTK 4 says of few of its widgets that they show; what it hides has no size. GTK 2 says it of no item of
            // an open menu, which lies in the popup while those of closed menus lie nowhere.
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
                // The options of a closed list lie where it is, though they are not on show.
                && (object.role != Role::comboBox || within)
                // Nor does a menu lie within a tool bar, whose many buttons a busy program answers slowly.
                && !(guided && (object.role == Role::toolBar || object.role == Role::statusBar));
            if (mayHold) {
                next.insert(next.end(), object.children.begin(), object.children.end());
                nextParents.insert(nextParents.end(), object.children.size(), object.role);
            }
        }
        level = std::move(next);
        parents = std::move(nextParents);
    }
    return best;
}

/// GTK 4 places the items of a popover elsewhere than it draws them, but keeps their order and their sizes, and gives
/// the items of closed popovers no size: the item on show whose place within all items on show is the point's place
/// within the popup, measured from the middle, as the popup's margins are alike on both sides.
std::optional<AccessibleObject> popoverItemAt(const std::vector<AccessibleObject>& windows, QPoint pixel,
                                              const QRect& popup, double scale)
{
    std::vector<std::pair<AccessibleObject, QRect>> items;
    std::vector<AccessibleObject> level = windows;
    for (int visited = 0, depth = 0; !level.empty() && visited < mostVisited && depth < deepestTree; ++depth) {
        if (level.size() > size_t(mostVisited - visited))
            level.erase(level.begin() + (mostVisited - visited), level.end());
        visited += int(level.size());
        const auto facts = AccessibleObject::facts(level, Fact::roleFact | Fact::extentsFact | Fact::childrenFact);
        std::vector<AccessibleObject> next;
        for (size_t index = 0; index < level.size(); ++index) {
            const AccessibleObject::Facts& object = facts[index];
            if (isMenuItem(object.role) && object.role != Role::menu && !object.extents.isEmpty())
                items.emplace_back(level[index], object.extents);
            if (!isContent(object.role) && object.role != Role::menuItem)
                next.insert(next.end(), object.children.begin(), object.children.end());
        }
        level = std::move(next);
    }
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

/// A list that a web page opens from its combo box is drawn in a window that the program lists nothing under, while
/// the options stay under the combo box, placed as the closed list would hold them: the option whose row in the open
/// list, whose rows are all alike, holds the point. `opener` is where the press that opened it landed.
std::optional<AccessibleObject> optionAt(const std::vector<Placed>& windows, QPoint opener, QPoint point,
                                         const QRect& popup)
{
    std::optional<AccessibleObject> box;
    for (const Placed& window : windows) {
        if (!window.extents.contains(opener))
            continue;
        for (auto inner = innermostAt(window.object, opener); inner && !box;) {
            const auto facts = AccessibleObject::facts({*inner}, Fact::roleFact | Fact::parentFact).front();
            if (facts.role == Role::comboBox)
                box = inner;
            else if (isWindow(facts.role))
                break;
            inner = facts.parent;
        }
        break;
    }
    if (!box)
        return std::nullopt;
    // The options, within a list of their own or straight under the combo box.
    std::vector<AccessibleObject> options;
    std::vector<AccessibleObject> level = AccessibleObject::facts({*box}, Fact::childrenFact).front().children;
    for (int depth = 0; depth < 2 && options.empty() && !level.empty(); ++depth) {
        std::vector<AccessibleObject> next;
        const auto facts = AccessibleObject::facts(level, Fact::roleFact | Fact::childrenFact);
        for (size_t index = 0; index < level.size(); ++index) {
            if (facts[index].role == Role::menuItem || facts[index].role == Role::listItem)
                options.push_back(level[index]);
            next.insert(next.end(), facts[index].children.begin(), facts[index].children.end());
        }
        level = std::move(next);
    }
    if (options.empty() || popup.height() <= 0 || !popup.contains(point))
        return std::nullopt;
    const auto row = qsizetype(point.y() - popup.top()) * qsizetype(options.size()) / popup.height();
    return options[size_t(std::clamp<qsizetype>(row, 0, qsizetype(options.size()) - 1))];
}

/// GTK names a widget without a name after its type, such as "GtkButton" or "AdwLeaflet".
bool isTypeName(const QString& name)
{
    static const QRegularExpression type("^[A-Z][a-z]+(?:[A-Z][a-z0-9]*)+$");
    return type.match(name).hasMatch();
}

/// A control as a person reads it.
Control described(const AccessibleObject::Facts& object, const Program& program)
{
    Control control = object.control;
    // Nor is a page's title the name of a control on it, nor the window's title that a pane repeats; a "Print" button
    // may well be named as its dialog.
    const bool isWindowTitle = !isPressable(object.role) && program.titles.contains(control.title);
    if ((program.isGtk && isTypeName(control.title)) || isContent(object.role) || isWindowTitle)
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

/// A control and those of its ancestors that are needed to name it.
struct Line {
    QList<Control> controls;
    /// Of the control itself.
    Role role{};
    QRect extents;
};

QString shownText(const AccessibleObject::Facts& object)
{
    return (object.control.text.isEmpty() ? object.control.title : object.control.text).simplified();
}

/// The texts shown inside a control, four levels down at most, as a row of a list lays its title within boxes.
QStringList textsInside(const AccessibleObject& object)
{
    QStringList texts;
    std::vector<AccessibleObject> level = AccessibleObject::facts({object}, Fact::childrenFact).front().children;
    for (int depth = 0; depth < 4 && !level.empty() && texts.size() < 2; ++depth) {
        if (level.size() > 12)
            level.erase(level.begin() + 12, level.end());
        std::vector<AccessibleObject> next;
        for (const AccessibleObject::Facts& inner :
             AccessibleObject::facts(level, Fact::controlFact | Fact::childrenFact)) {
            if (showsText(inner.role) && !shownText(inner).isEmpty())
                texts.append(shownText(inner));
            next.insert(next.end(), inner.children.begin(), inner.children.end());
        }
        level = std::move(next);
    }
    return texts;
}

/// What a control without a name of its own shows inside it, as an item of an icon grid shows its label under the
/// icon, a row its title, or a button its sign. Of several texts, what its neighbour shows as well, such as a font's
/// sample, names neither.
QString insideLabel(const AccessibleObject& object, const std::optional<AccessibleObject>& parent)
{
    QStringList texts = textsInside(object);
    if (texts.size() > 1 && parent) {
        const auto siblings = AccessibleObject::facts({*parent}, Fact::childrenFact).front().children;
        for (const AccessibleObject& sibling : siblings) {
            if (sibling == object)
                continue;
            const QStringList shared = textsInside(sibling);
            const QStringList own = texts;
            texts.removeIf([&](const QString& text) { return shared.contains(text); });
            if (texts.isEmpty())
                texts = own;
            break;
        }
    }
    return texts.value(0);
}

/// The label that the program relates to a field, else the one that a person reads beside it: on its left on the
/// same row, else just above it.
QString labelBeside(const AccessibleObject& field, const QRect& extents, const std::optional<AccessibleObject>& parent)
{
    const std::vector<AccessibleObject> related = field.labels();
    for (const AccessibleObject::Facts& label : AccessibleObject::facts(related, Fact::controlFact)) {
        if (!shownText(label).isEmpty())
            return shownText(label);
    }
    if (!parent)
        return {};
    std::vector<AccessibleObject> siblings = AccessibleObject::facts({*parent}, Fact::childrenFact).front().children;
    if (siblings.size() > 64)
        siblings.erase(siblings.begin() + 64, siblings.end());
    QString best;
    int least = std::numeric_limits<int>::max();
    for (const AccessibleObject::Facts& label :
         AccessibleObject::facts(siblings, Fact::roleFact | Fact::extentsFact | Fact::controlFact)) {
        const QRect box = label.extents;
        if (!showsText(label.role) || shownText(label).isEmpty() || box.isEmpty())
            continue;
        const int middle = box.center().y();
        const bool isLeft = box.right() <= extents.left() + 2 && middle >= extents.top() && middle <= extents.bottom();
        const bool isAbove = box.bottom() <= extents.top() + 2 && extents.top() - box.bottom() < 2 * box.height()
            && box.left() >= extents.left() - box.height() && box.left() < extents.right();
        // A label above is further than one on the left at the same distance.
        const int off = isLeft ? extents.left() - box.right() : isAbove ? 2 * (extents.top() - box.bottom()) + 1 : -1;
        if (off >= 0 && off < least && off < 300) {
            least = off;
            best = shownText(label);
        }
    }
    return best;
}

/// The item of a list or a grid that holds a text, two levels up at most, or the button that holds it and says the
/// same, and may say more in its tooltip.
std::optional<AccessibleObject> itemHolding(std::optional<AccessibleObject> ancestor, const QString& text)
{
    for (int depth = 0; ancestor && depth < 2; ++depth) {
        auto facts = AccessibleObject::facts({*ancestor}, Fact::controlFact | Fact::parentFact).front();
        if (facts.role == Role::listItem || facts.role == Role::tableCell || facts.role == Role::treeItem
            || (isPressable(facts.role) && facts.control.title.simplified() == text))
            return ancestor;
        ancestor = std::move(facts.parent);
    }
    return std::nullopt;
}

/// An icon in a tool bar is read by its tooltip, while its name may be that of a label the bar hides.
bool isInToolBar(const std::optional<AccessibleObject>& parent)
{
    std::optional<AccessibleObject> ancestor = parent;
    for (int depth = 0; ancestor && depth < 2; ++depth) {
        const auto facts = AccessibleObject::facts({*ancestor}, Fact::roleFact | Fact::parentFact).front();
        if (facts.role == Role::toolBar)
            return true;
        ancestor = facts.parent;
    }
    return false;
}

/// Up to the first that is named, within the window: a window's title is no name of a control in it.
Line lineOf(std::optional<AccessibleObject> object, int limit, const Program& program)
{
    Line line;
    while (object && line.controls.size() < limit) {
        const auto facts =
            AccessibleObject::facts({*object}, Fact::controlFact | Fact::parentFact | Fact::extentsFact).front();
        if (isWindow(facts.role))
            break;
        if (line.controls.isEmpty()) {
            line.role = facts.role;
            line.extents = facts.extents;
        }
        Control control = described(facts, program);
        if (control.title.isEmpty() && isField(facts.role))
            control.title = labelBeside(*object, facts.extents, facts.parent);
        if (line.controls.isEmpty() && !isNamed(control) && isPressable(facts.role))
            control.title = insideLabel(*object, facts.parent);
        // A text within an item of a list or a grid is one of the item's, which is read as a whole.
        if (line.controls.isEmpty() && showsText(facts.role)) {
            if (auto item = itemHolding(facts.parent, shownText(facts))) {
                object = std::move(item);
                continue;
            }
        }
        const QString& tooltip = control.description;
        if (isPressable(facts.role) && !control.title.isEmpty() && !tooltip.isEmpty()
            && !tooltip.contains(control.title, Qt::CaseInsensitive) && isInToolBar(facts.parent))
            control.title.clear();
        line.controls.append(control);
        if (isNamed(line.controls.back()))
            break;
        object = facts.parent;
    }
    return line;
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
        found = popoverItemAt(windows, this->point, window.marginsRemoved(shadow), closest->scale);
        line = lineOf(found, limit, program);
    }
    if (inPopup && opener && std::ranges::none_of(line.controls, isNamed)) {
        if (auto option =
                optionAt(placed, local(*opener, closest->scale, {}), this->point, window.marginsRemoved(shadow))) {
            found = std::move(option);
            line = lineOf(found, limit, program);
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
    if (found && !result.controls.isEmpty() && (inPopup || isPressable(line.role) || line.role == Role::label)) {
        const QRect extents = line.extents.translated(closest->origin);
        result.item = QRect(extents.topLeft() * closest->scale, extents.size() * closest->scale);
        // A popover that slides open says it is elsewhere a moment after it was found here.
        if (!result.item.contains(this->point))
            result.item = QRect(this->point, QSize(1, 1));
    }
    return result;
}

} // namespace lumagrid
