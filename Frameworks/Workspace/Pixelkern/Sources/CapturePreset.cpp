/*
 * Supplies the built-in presets and moves stored ones to a changed built-in name. The renaming
 * compares stored presets with the first entry of builtIns(), so that entry's place and values
 * matter to both functions.
 */
#include "CapturePreset.h"

namespace lumagrid {

QList<CapturePreset> CapturePreset::builtIns()
{
    const auto id = QUuid::createUuid;
    return {
        {id(), "E-reader", 0.5, 20, 60, StopMode::screenshots, "Right Arrow", 3, 124, 0, "milliseconds", "seconds"},
        {id(), "Quick Demo", 1, 5, 60, StopMode::screenshots, "None", 3, {}, {}, "seconds", "seconds"},
        {id(), "Timelapse", 3, 5, 3600, StopMode::duration, "None", 5, {}, {}, "seconds", "hours"},
    };
}

void CapturePreset::renameFormerBuiltIns(QList<CapturePreset>& presets)
{
    const CapturePreset reader = builtIns().first();
    const auto named = [&](const QString& name) {
        return std::ranges::any_of(
            presets, [&](const CapturePreset& preset) { return preset.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    // Only the untouched built-in: a preset that the user saved under the old name is theirs to keep.
    for (CapturePreset& preset : presets) {
        // Identifier and name are made equal, so the comparison rests on the remaining fields; one
        // edited value keeps the old name. The name check runs anew each time, so of two untouched
        // copies only the first is renamed.
        CapturePreset former = reader;
        former.id = preset.id;
        former.name = "Kindle";
        if (preset == former && !named(reader.name))
            preset.name = reader.name;
    }
}

} // namespace lumagrid
