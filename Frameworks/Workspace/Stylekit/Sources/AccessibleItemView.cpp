/*
 * Builds the accessibility tree below an `ItemView`: the list, its visible items, and the controls
 * in each item. The items are not widgets, so `Element` stands in for one item or one control and
 * reads everything afresh from the view whenever it is asked. `element()` makes these on demand
 * and keeps one per item id and control position, which is why pointers to them can be compared.
 * Qt's registry holds them until the list's interface is destroyed.
 */
#include "AccessibleItemView.h"

namespace lumagrid {

// Remembers an id rather than an index, so it still means the same item after others are inserted
// or moved. A control of -1 means the item itself, and from 0 on the control at that position.
class AccessibleItemView::Element : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Element(const AccessibleItemView* list, QUuid id, int control) : m_list(list), m_id(id), m_control(control) {}

    // Turns false once the item has left the view or the view is being destroyed. The interface
    // itself stays registered, so the other methods must cope with that.
    bool isValid() const override { return index() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list->window(); }
    QAccessibleInterface* parent() const override
    {
        return isItem() ? QAccessible::queryAccessibleInterface(m_list->object()) : m_list->element(m_id);
    }

    int childCount() const override { return isItem() ? int(item().controls.size()) : 0; }
    QAccessibleInterface* child(int position) const override
    {
        return position >= 0 && position < childCount() ? m_list->element(m_id, position) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* wanted) const override
    {
        // Only an `Element` can have this one as its parent, which makes the cast sound.
        return wanted->parent() == this ? static_cast<const Element*>(wanted)->m_control : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int position = 0; position < childCount(); ++position)
            if (child(position)->rect().contains(x, y))
                return child(position);
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Description && isItem())
            return item().help;
        return kind == QAccessible::Name ? face().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // The view gives rectangles in viewport coordinates, but assistive programs expect them on
        // the screen.
        return isValid() ? face().rect.translated(m_list->view()->viewport()->mapToGlobal(QPoint())) : QRect();
    }
    QAccessible::Role role() const override
    {
        if (isItem())
            return QAccessible::ListItem;
        return face().checked ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.disabled = m_list->state().disabled;
        state.invisible = m_list->state().invisible;
        state.focusable = state.selectable = isItem();
        state.focused = m_list->focusChild() == this;
        state.selected = isItem() && item().selected;
        state.checkable = face().checked.has_value();
        // A control without a check mark has no value here, which compares unequal to true, so it
        // counts as unchecked.
        state.checked = face().checked == true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return face().press ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& name) override
    {
        // A disabled list refuses the action even if a program asks for it by name.
        if (actionNames().contains(name) && !state().disabled)
            face().press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isItem() const { return m_control < 0; }
    qsizetype index() const { return m_list->view() ? m_list->view()->m_ids.indexOf(m_id) : -1; }
    ItemView::Item item() const { return isValid() ? m_list->view()->itemAt(index()) : ItemView::Item(); }

    /// The control, or the item as if it were one.
    ItemView::Control face() const
    {
        // An item is pressed by its click action or, if it has none, by its open action. For an
        // item that is gone, -1 becomes a huge `size_t`, fails the comparison and gives an empty
        // control, as does a position past the last control.
        const ItemView::Item whole = item();
        if (isItem() && isValid())
            return {whole.name, m_list->view()->itemRect(index()), whole.click ? whole.click : whole.open};
        return size_t(m_control) < whole.controls.size() ? whole.controls[size_t(m_control)] : ItemView::Control();
    }

    const AccessibleItemView* m_list;
    QUuid m_id;
    int m_control;
};

void AccessibleItemView::install()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        auto* view = dynamic_cast<ItemView*>(object);
        // Null leaves the object to Qt's other factories.
        return view ? new AccessibleItemView(view) : nullptr;
    });
}

void AccessibleItemView::announceFocus(ItemView* view)
{
    // Without an assistive program listening, no interfaces need to be made.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(view)->focusChild()) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

AccessibleItemView::~AccessibleItemView()
{
    // The elements point back at this list without owning it, so they must go before it does.
    for (const auto& [key, id] : m_elements)
        QAccessible::deleteAccessibleInterface(id);
}

int AccessibleItemView::childCount() const
{
    // The range excludes its end: from 40 to 52 there are 12 children, and child 3 is the item at
    // 43. Scrolling therefore changes which item a position means.
    const auto [first, end] = view() ? view()->visibleRange() : std::pair<qsizetype, qsizetype>();
    return int(end - first);
}

QAccessibleInterface* AccessibleItemView::child(int position) const
{
    if (position < 0 || position >= childCount())
        return nullptr;
    return element(view()->m_ids.at(view()->visibleRange().first + position));
}

int AccessibleItemView::indexOfChild(const QAccessibleInterface* wanted) const
{
    // Searches only the items on screen, so one that has scrolled away gives -1.
    for (int position = childCount() - 1; position >= 0; --position)
        if (child(position) == wanted)
            return position;
    return -1;
}

QAccessibleInterface* AccessibleItemView::focusChild() const
{
    return view() && view()->hasFocus() && view()->currentIndex() >= 0 ? element(view()->m_current) : nullptr;
}

QAccessibleInterface* AccessibleItemView::element(const QUuid& id, int control) const
{
    // A new entry starts as 0, which Qt gives to no interface, and so marks what is not registered
    // yet.
    QAccessible::Id& registered = m_elements[{id, control}];
    if (!registered)
        registered = QAccessible::registerAccessibleInterface(new Element(this, id, control));
    return QAccessible::accessibleInterface(registered);
}

} // namespace lumagrid
