/*
 * Watches the whole application's key events and turns those meant for the editor's window into
 * shortcuts for the handler. A held space bar is remembered in m_panning, so that each pan is
 * begun once and ended once.
 */
#include "EditorKeyMonitor.h"

#include <Stylekit/WorkspaceTheme.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lumagrid {

// Text fields keep each key, so typing a letter does not choose a tool.
static bool keepsKey(const QWidget* focus, int key)
{
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus))
        return true;
    // Whoever has tabbed to a button presses it with the space bar.
    return key == Qt::Key_Space && qobject_cast<const QAbstractButton*>(focus) && showsFocus(focus);
}

EditorKeyMonitor::EditorKeyMonitor(QWidget* editor, std::function<void(EditorShortcut)> handler)
    : QObject(editor), m_editor(editor), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool EditorKeyMonitor::eventFilter(QObject* target, QEvent* event)
{
    // The release of the space bar will go to another window.
    if (event->type() == QEvent::WindowDeactivate && target == m_editor)
        endPan();
    // Qt hands a key to the window object before the widget; only the widget's event counts, or a
    // key would be taken twice.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !target->isWidgetType())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Stands before the window and focus tests, so that the pan ends wherever the release arrives.
    if (key.key() == Qt::Key_Space && key.type() == QEvent::KeyRelease && !key.isAutoRepeat())
        endPan();
    return m_editor->isVisible() && static_cast<QWidget*>(target)->window() == m_editor->window() && take(key);
}

bool EditorKeyMonitor::take(const QKeyEvent& event)
{
    const auto shortcut = EditorShortcut::resolve(event.key(), event.modifiers(), event.type() == QEvent::KeyRelease);
    if (!shortcut || keepsKey(m_editor->window()->focusWidget(), event.key()))
        return false;
    const auto* pan = std::get_if<EditorShortcut::TemporaryPan>(&shortcut->value);
    // Key repeat sends more presses, but only the first finds m_panning false. Releases are left
    // to endPan(), though still consumed here.
    if (!pan || (pan->held && !std::exchange(m_panning, true)))
        m_handler(*shortcut);
    return true;
}

void EditorKeyMonitor::endPan()
{
    if (std::exchange(m_panning, false))
        m_handler({EditorShortcut::TemporaryPan{false}});
}

} // namespace lumagrid
