/*
 * Builds the controls once and wires them to the model: input calls a model method, and showModel
 * copies the model's state back into the controls. The toolbar does not hook itself to the model's
 * `changed`, so showModel has to be called after a change for the controls to keep up. It holds
 * the model by reference, so the model must outlive it.
 */
#include "CustomAreaToolbar.h"

#include <QGraphicsDropShadowEffect>

namespace lumagrid {

using namespace WorkspaceTheme;

static constexpr QColor grey{115, 115, 115};

static QWidget* separator()
{
    return ui::sized(new Surface({withOpacity(Qt::black, 0.1)}), 1, 28);
}

CustomAreaToolbar::CustomAreaToolbar(CustomAreaPickerModel& model)
    : Surface({.fill = QColor(246, 246, 246), .radius = 10}), m_model(model)
{
    // Starts without a text, as do the two labels below; showModel at the end of the constructor
    // supplies them.
    m_presets = ui::menuButton({}, std::bind_front(&CustomAreaToolbar::fillPresetMenu, this),
                               {.padding = 9, .weight = QFont::Normal, .wide = true, .leading = true});
    m_presets->setAccessibleName(tr("Preset"));
    m_lock = new WorkspaceSwitch(tr("Lock aspect"), [this](bool on) { m_model.setLockAspect(on); });
    m_size = ui::text({}, {.weight = QFont::DemiBold});
    m_position = ui::text({}, {.size = 11, .color = grey});
    m_start = ui::button(tr("Start Auto Capture"), [this] { m_model.start(); },
                         {.box = {.fill = QColor::fromRgbF(0.07F, 0.09F, 0.16F), .radius = 6},
                          .color = white,
                          .height = 32,
                          .padding = 16,
                          .fontSize = 13,
                          .weight = QFont::DemiBold});
    auto* readout = ui::column({m_size, m_position}, {.spacing = 2});
    // The floor keeps short readings such as "– × –" from narrowing the column and shifting the
    // controls after it.
    readout->setMinimumWidth(86);

    ui::row(this,
            {ui::row({ui::text(tr("Preset"), {.color = grey}), ui::sized(m_presets, 190)}, {.spacing = 10}),
             separator(), m_lock, separator(), readout, separator(), m_start,
             ui::iconButton("xmark", tr("Close"), [this] { m_model.close(); })},
            {.spacing = 14, .padding = {16, 10}, .alignment = Qt::AlignVCenter});

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(withOpacity(Qt::black, 0.18));
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 3);
    setGraphicsEffect(shadow);
    // A press between the controls must not drag the area beneath.
    setAttribute(Qt::WA_NoMousePropagation);
    showModel();
}

void CustomAreaToolbar::showModel()
{
    const auto& area = m_model.selection();
    m_presets->setText(localized(m_model.presetTitle()));
    m_lock->setValue(m_model.lockAspect());
    // Rounds for display only. A locked ratio can leave a height of 133.3 in the model, which
    // reads 133 here.
    m_size->setText(area ? QString("%1 × %2").arg(qRound(area->width())).arg(qRound(area->height())) : "– × –");
    m_position->setText(area ? QString("x %1, y %2").arg(qRound(area->x())).arg(qRound(area->y())) : "x –, y –");
    m_start->setEnabled(area.has_value());
    setCursor(area ? Qt::ArrowCursor : Qt::CrossCursor);
}

void CustomAreaToolbar::fillPresetMenu(QMenu& menu)
{
    // The item's action keeps its own copy of the name, because it runs long after the loop
    // variable is gone.
    const auto addChoice = [&](const QString& title, const std::optional<QString>& name) {
        QAction* item = ui::addItem(menu, title, [this, name] { m_model.applyPreset(name); });
        item->setCheckable(true);
        // Two empty optionals compare equal, so "Custom size" is the checked item while no preset
        // is chosen, as after a reshape.
        item->setChecked(name == m_model.presetID());
    };
    addChoice(tr("Custom size"), std::nullopt);
    // Spelling out std::pair on the first element lets the type of the braced list be deduced; the
    // second element converts to it.
    for (const auto& [heading, presets] : {std::pair{tr("Aspect ratios"), CustomAreaPreset::aspectRatios()},
                                           {tr("Phones"), CustomAreaPreset::phones()}}) {
        menu.addSection(heading);
        for (const CustomAreaPreset& preset : presets)
            addChoice(preset.title(), preset.name);
    }
}

} // namespace lumagrid
