#pragma once

#include "EditorShortcut.h"

#include <QKeyEvent>
#include <QWidget>

#include <functional>

namespace lumagrid {

/// While `editor` is shown, takes its keys from whichever control of its window has the focus, unless that is a field.
class EditorKeyMonitor : public QObject {
public:
    EditorKeyMonitor(QWidget* editor, std::function<void(EditorShortcut)> handler);

private:
    bool eventFilter(QObject* target, QEvent* event) override;
    bool take(const QKeyEvent& event);
    void endPan();

    QWidget* m_editor;
    std::function<void(EditorShortcut)> m_handler;
    bool m_panning = false;
};

} // namespace lumagrid
