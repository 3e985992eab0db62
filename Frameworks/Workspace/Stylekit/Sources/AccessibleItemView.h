#pragma once

#include "ItemView.h"

#include <QAccessibleWidget>

namespace lumagrid {

/// Shows assistive programs the items of an `ItemView` that are on screen, and the controls within them.
class AccessibleItemView : public QAccessibleWidget {
public:
    static void install();
    /// Tells them which item the keys are at.
    static void announceFocus(ItemView* view);

    int childCount() const override;
    QAccessibleInterface* child(int position) const override;
    int indexOfChild(const QAccessibleInterface* wanted) const override;
    QAccessibleInterface* childAt(int x, int y) const override { return QAccessibleObject::childAt(x, y); }
    QAccessibleInterface* focusChild() const override;

private:
    class Element;

    explicit AccessibleItemView(ItemView* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~AccessibleItemView() override;

    /// Null while the widget is being destroyed.
    ItemView* view() const { return dynamic_cast<ItemView*>(object()); }
    /// An item, or the control at that position within it.
    QAccessibleInterface* element(const QUuid& id, int control = -1) const;

    mutable std::map<std::pair<QUuid, int>, QAccessible::Id> m_elements;
};

} // namespace lumagrid
