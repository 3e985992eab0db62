#include "Widgets.h"

#include "Testing.h"

#include <QApplication>
#include <QTest>

namespace lumagrid {

QWidget* findControl(const QString& name)
{
    QWidget* found = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        const bool named = widget->accessibleName() == name || widget->property("text").toString() == name;
        if (named && widget->isVisible() && (!found || widget->focusPolicy() > found->focusPolicy()))
            found = widget;
    }
    return found;
}

void press(const QString& name)
{
    settle();
    QWidget* control = findControl(name);
    ASSERT_TRUE(control) << "Nothing is named " << qPrintable(name);
    QTest::mouseClick(control, Qt::LeftButton);
    settle();
}

} // namespace lumagrid
