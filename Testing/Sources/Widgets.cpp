/*
 * Finds parts of the user interface by name and clicks them. Widgets are searched directly, while
 * rows and tiles, which may have no widget of their own, are reached through the accessibility
 * tree. press tries both and settles before and after the click.
 */
#include "Widgets.h"

#include "Testing.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace lumagrid {

QWidget* findControl(const QString& name)
{
    // Pairs compare focus policy first, so a label with NoFocus (0) loses to a button with
    // StrongFocus (11). Between equal policies, the one in the active modal window wins; on a full
    // tie the first found stays.
    const auto rank = [](const QWidget* widget) {
        return std::pair(widget->focusPolicy(), widget->window() == QApplication::activeModalWidget());
    };
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        const bool named = widget->accessibleName() == name || widget->property("text").toString() == name;
        if (named && widget->isVisible() && (!found || rank(widget) > rank(found)))
            found = widget;
    }
    return found;
}

static QAccessibleInterface* findBelow(const QAccessibleInterface* parent, const QString& name)
{
    for (int position = 0; position < parent->childCount(); ++position) {
        QAccessibleInterface* child = parent->child(position);
        // Depth first: a child's own name is tried before anything inside it.
        if (QAccessibleInterface* found = child->text(QAccessible::Name) == name ? child : findBelow(child, name))
            return found;
    }
    return nullptr;
}

QAccessibleInterface* findItem(const QString& name)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isVisible() || !widget->inherits("QAbstractScrollArea"))
            continue;
        const QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
        if (QAccessibleInterface* found = list->role() == QAccessible::List ? findBelow(list, name) : nullptr)
            return found;
    }
    return nullptr;
}

void press(const QString& name)
{
    settle();
    QWidget* control = findControl(name);
    const QAccessibleInterface* item = findItem(name);
    ASSERT_TRUE(control || item) << "Nothing is named " << qPrintable(name);
    // An item wins over a widget of the same name. Its rectangle is in screen coordinates, so the
    // centre is mapped into the window that receives the click.
    if (item)
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, item->window()->mapFromGlobal(item->rect().center()));
    else
        QTest::mouseClick(control, Qt::LeftButton);
    settle();
}

} // namespace lumagrid
