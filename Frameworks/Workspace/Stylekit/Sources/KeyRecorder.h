#pragma once

#include "Button.h"

namespace lumagrid {

/// A button that, once pressed, shows `prompt` and offers every key to `onKey` until that takes one. Escape gives up.
class KeyRecorder : public Button {
public:
    KeyRecorder(const QString& name, QString prompt, std::function<bool(const QKeyEvent&)> onKey);
    /// What it reads while it is not recording.
    void setValue(const QString& title);

private:
    bool event(QEvent* event) override;
    void setRecording(bool recording);

    QString m_title;
    QString m_prompt;
    std::function<bool(const QKeyEvent&)> m_onKey;
    bool m_recording = false;
};

} // namespace lumagrid
