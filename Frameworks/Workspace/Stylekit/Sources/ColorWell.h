#pragma once

#include "Button.h"

namespace lumagrid {

/// Shows a colour and opens a pop-up in which it is chosen from swatches or by its digits, with its opacity.
/// `name` is the accessible name.
class ColorWell : public Button {
public:
    ColorWell(const QString& name, std::function<void(QColor)> onChange);
    void setValue(QColor color);

private:
    void paintEvent(QPaintEvent*) override;
    void openPopUp();

    std::function<void(QColor)> m_onChange;
    QColor m_color;
    /// Brings the pop-up up to date, once there is one.
    std::function<void()> m_showInPopUp;
    QWidget* m_popUp = nullptr;
};

} // namespace lumagrid
