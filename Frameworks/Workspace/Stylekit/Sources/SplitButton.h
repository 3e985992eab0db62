#pragma once

#include "Button.h"

namespace lumagrid {

/// A screen's chief action joined to a menu of its alternatives, in white on `color`.
class SplitButton : public QWidget {
public:
    SplitButton(const QString& text, const QString& symbol, std::function<void()> action, const QString& menuHelp,
                std::function<void(QMenu&)> fill, QColor color, int height);
    void setText(const QString& text) { m_primary->setText(text); }

private:
    Button* m_primary;
};

} // namespace lumagrid
