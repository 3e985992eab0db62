/*
 * Extends Qt's accessible application object so that an open popup counts as one more child after
 * the windows. The factory applies it to the application object alone.
 */
#include "AccessibleMenus.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace lumagrid {

namespace {

class ApplicationWithPopup : public QAccessibleApplication {
    static QAccessibleInterface* popup()
    {
        return QAccessible::queryAccessibleInterface(QApplication::activePopupWidget());
    }
    int windowCount() const { return QAccessibleApplication::childCount(); }

    int childCount() const override { return windowCount() + (popup() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        // With 3 windows the popup is child 3. The count, the lookup and the index must agree on
        // this place.
        return index == windowCount() ? popup() : QAccessibleApplication::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child == popup() ? windowCount() : QAccessibleApplication::indexOfChild(child);
    }
};

} // namespace

void installAccessibleMenus()
{
    QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        return object == qApp ? new ApplicationWithPopup : nullptr;
    });
}

} // namespace lumagrid
