/*
 * Holds the selection, preset and aspect lock of one picker, and hands the final area to a
 * callback. The methods that change this state update it first and then call `changed`, so a
 * listener that reads the getters sees the new values.
 */
#include "CustomAreaPickerModel.h"

namespace lumagrid {

std::optional<CustomAreaPreset> CustomAreaPickerModel::preset() const
{
    for (const CustomAreaPreset& preset : CustomAreaPreset::all()) {
        if (preset.name == m_presetID)
            return preset;
    }
    return std::nullopt;
}

QString CustomAreaPickerModel::presetTitle() const
{
    const auto chosen = preset();
    return chosen ? chosen->title() : "Custom size";
}

bool CustomAreaPickerModel::isUsable() const
{
    return m_selection && std::min(m_selection->width(), m_selection->height()) >= CustomAreaGeometry::minimumSide;
}

void CustomAreaPickerModel::reshape(std::optional<QRectF> selection)
{
    m_selection = selection;
    m_presetID.reset();
    changed();
}

// Keeps the preset, unlike reshape, since only the position changes.
void CustomAreaPickerModel::moveTo(const QRectF& selection)
{
    m_selection = selection;
    changed();
}

void CustomAreaPickerModel::applyPreset(const std::optional<QString>& name)
{
    m_presetID = name;
    if (const auto chosen = preset()) {
        m_selection = CustomAreaGeometry::apply(*chosen, m_selection, m_bounds);
        // Locks to the fitted area, whose rounding can shift the ratio slightly: 402x874 fitted to
        // a height of 800 becomes 368x800.
        if (m_lockAspect)
            m_aspect = m_selection->width() / m_selection->height();
    }
    changed();
}

void CustomAreaPickerModel::setLockAspect(bool on)
{
    m_lockAspect = on;
    m_aspect.reset();
    // The floor of 1 avoids dividing by zero for a flat area.
    if (on && m_selection)
        m_aspect = m_selection->width() / std::max(m_selection->height(), 1.0);
    changed();
}

void CustomAreaPickerModel::start()
{
    if (isUsable())
        end(m_selection);
}

void CustomAreaPickerModel::escape()
{
    if (m_selection)
        reshape(std::nullopt);
    else
        close();
}

void CustomAreaPickerModel::end(std::optional<QRectF> answer)
{
    // Emptied before the call, so a nested or later end finds no callback.
    if (const auto finish = std::exchange(m_finish, nullptr))
        finish(answer);
}

} // namespace lumagrid
