#pragma once

#include "CustomAreaPickerModel.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

/// The custom area picker's floating row of presets, aspect lock, readout, start and close.
class CustomAreaToolbar : public Surface {
public:
    explicit CustomAreaToolbar(CustomAreaPickerModel& model);
    void showModel();

private:
    void fillPresetMenu(QMenu& menu);

    CustomAreaPickerModel& m_model;
    Button* m_presets;
    WorkspaceSwitch* m_lock;
    Label* m_size;
    Label* m_position;
    Button* m_start;
};

} // namespace lumagrid
