#include "ControlSearchParts.h"

#include <QRegularExpression>

namespace lumagrid::controlSearch {

bool isNamed(const Control& control)
{
    for (const QString& text : {control.title, control.description, control.text, control.placeholder, control.help}) {
        if (!text.trimmed().isEmpty())
            return true;
    }
    return false;
}

namespace {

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

/// The item of a list or a grid that holds a text, two levels up at most.
std::optional<AccessibleObject> itemHolding(std::optional<AccessibleObject> ancestor)
{
    for (int depth = 0; ancestor && depth < 2; ++depth) {
        auto facts = AccessibleObject::facts({*ancestor}, Fact::roleFact | Fact::parentFact).front();
        if (facts.role == Role::listItem || facts.role == Role::tableCell || facts.role == Role::treeItem)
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

/// The button that shows a picture, such as a pictograph, as its text: what a person reads of it is the button's
/// tooltip. A letter or a digit, such as a calculator's π, is read as it stands.
std::optional<AccessibleObject> buttonShowingPicture(const std::optional<AccessibleObject>& parent, const QString& text)
{
    if (!parent || text.trimmed().isEmpty() || std::ranges::any_of(text, [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    const Role role = AccessibleObject::facts({*parent}, Fact::roleFact).front().role;
    return role == Role::pushButton || role == Role::toggleButton ? parent : std::nullopt;
}

} // namespace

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
            if (auto item = itemHolding(facts.parent)) {
                object = std::move(item);
                continue;
            }
            if (auto button = buttonShowingPicture(facts.parent, shownText(facts))) {
                object = std::move(button);
                continue;
            }
        }
        const QString& tooltip = control.description;
        if (isPressable(facts.role) && !control.title.isEmpty() && !tooltip.isEmpty()
            && !tooltip.contains(control.title, Qt::CaseInsensitive) && isInToolBar(facts.parent))
            control.title.clear();
        line.controls.append(control);
        line.namingRole = facts.role;
        if (isNamed(line.controls.back()))
            break;
        object = facts.parent;
    }
    return line;
}

} // namespace lumagrid::controlSearch
