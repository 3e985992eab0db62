/*
 * Shows a framing level and asks for the one before or after it; the number changes only when
 * setValue is called.
 */
#include "FramingLevelStepper.h"

namespace lumagrid {

FramingLevelStepper::FramingLevelStepper(const std::function<void(FramingLevel)>& change)
    : Surface({.border = WorkspaceTheme::border, .radius = 5})
{
    const auto stepButton = [&](const QString& symbol, const QString& help, int step) {
        // The level is read at the click, not when the button is built. The handler is captured by
        // copy, as the reference ends with the constructor call.
        const auto action = [=, this] { change(FramingLevel(int(m_level) + step)); };
        return ui::sized(ui::iconButton(symbol, help, action), 28, 26);
    };
    m_wider = stepButton("minus", tr("Wider framing"), -1);
    m_number = ui::sized(ui::text({}, {.weight = QFont::Medium, .alignment = Qt::AlignHCenter}), 30);
    m_tighter = stepButton("plus", tr("Tighter framing"), 1);
    ui::row(this, {m_wider, ui::divider(Qt::Vertical), m_number, ui::divider(Qt::Vertical), m_tighter}, {.spacing = 0});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FramingLevelStepper::setValue(FramingLevel level)
{
    m_level = level;
    m_number->setNum(int(level));
    // Disabling the buttons at both ends keeps a step from leaving the range of levels.
    m_wider->setEnabled(level != FramingLevel::wide);
    m_tighter->setEnabled(level != FramingLevel::tight);
}

} // namespace lumagrid
