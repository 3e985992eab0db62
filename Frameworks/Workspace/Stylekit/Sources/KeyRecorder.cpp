#include "KeyRecorder.h"

#include <QKeyEvent>

namespace lumagrid {

using namespace WorkspaceTheme;

KeyRecorder::KeyRecorder(const QString& name, QString prompt, std::function<bool(const QKeyEvent&)> onKey)
    : Button({},
             [this] {
                 setFocus();
                 setRecording(!m_recording);
             }),
      m_title(name), m_prompt(std::move(prompt)), m_onKey(std::move(onKey))
{
    setAccessibleName(name);
    setSymbol("keyboard");
    setRecording(false);
}

void KeyRecorder::setValue(const QString& title)
{
    if (std::exchange(m_title, title) != title)
        setRecording(m_recording);
}

void KeyRecorder::setRecording(bool recording)
{
    m_recording = recording;
    ButtonStyle style{.wide = true};
    if (recording) {
        style.box = {withOpacity(accent, 0.08), accent, controlRadius};
        style.color = accent;
    }
    setButtonStyle(style);
    setText(recording ? m_prompt : m_title);
    setAccessibleDescription(recording ? m_prompt : m_title);
}

bool KeyRecorder::event(QEvent* event)
{
    if (m_recording && event->type() == QEvent::FocusOut)
        setRecording(false);
    if (!m_recording || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return Button::event(event);

    // Accepting the override keeps the menus' shortcuts from firing instead.
    event->accept();
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress && !key.isAutoRepeat()
        && (key.keyCombination() == QKeyCombination(Qt::Key_Escape) || m_onKey(key)))
        setRecording(false);
    return true;
}

} // namespace lumagrid
