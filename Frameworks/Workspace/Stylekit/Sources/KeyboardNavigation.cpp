#include "KeyboardNavigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QWidget>
#include <QWindow>

namespace lumagrid {

namespace {

bool inUse = false;

void appendWidgets(QLayout* layout, QWidgetList& widgets)
{
    for (int index = 0; layout && index < layout->count(); ++index) {
        if (QWidget* widget = layout->itemAt(index)->widget())
            widgets.append(widget);
        else
            appendWidgets(layout->itemAt(index)->layout(), widgets);
    }
}

void chainTabStops(QWidget* parent, QWidget*& previous)
{
    QWidgetList children;
    appendWidgets(parent->layout(), children);
    for (auto* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!children.contains(child))
            children.append(child);

    for (QWidget* child : std::as_const(children)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy()) {
            if (previous)
                QWidget::setTabOrder(previous, child);
            previous = child;
        }
        chainTabStops(child, previous);
    }
}

} // namespace

void KeyboardNavigation::install()
{
    qApp->installEventFilter(new KeyboardNavigation(qApp));
    // A click beside a sheet activates the window behind it, where no key does anything.
    connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (QWindow* sheet = QGuiApplication::modalWindow(); window && sheet && window->isAncestorOf(sheet))
            sheet->requestActivate();
    });
}

bool KeyboardNavigation::isInUse()
{
    return inUse;
}

bool KeyboardNavigation::eventFilter(QObject* target, QEvent* event)
{
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress) || !target->isWindowType())
        return false;
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (event->type() == QEvent::KeyPress && !tab)
        return false;
    if (std::exchange(inUse, tab) != tab && QApplication::focusWidget())
        QApplication::focusWidget()->update();

    // Qt's own order is that of creation, and views are built piecemeal.
    if (QWidget* window = QApplication::activeWindow(); tab && window && !window->inherits("QFileDialog")) {
        QWidget* previous = nullptr;
        chainTabStops(window, previous);
    }
    return false;
}

} // namespace lumagrid
