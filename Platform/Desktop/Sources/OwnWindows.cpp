#include "OwnWindows.h"

#include <QApplication>
#include <QWidget>

namespace lumagrid {

static bool isPanel(const QWindow* window)
{
    constexpr auto mark = "lumagridPanel";
    const QWidget* widget = QWidget::find(window->winId());
    return window->property(mark).toBool() || (widget && widget->property(mark).toBool());
}

QList<QWindow*> ownPanels()
{
    QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    windows.removeIf([](const QWindow* window) { return !window->handle() || !isPanel(window); });
    return windows;
}

QWindow* mainWindow()
{
    QWindow* largest = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->type() != Qt::Window || isPanel(window))
            continue;
        if (!largest || window->width() * window->height() > largest->width() * largest->height())
            largest = window;
    }
    return largest;
}

} // namespace lumagrid
