#include "CapturePreset.h"

#include "CaptureError.h"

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
        CapturePreset former = reader;
        former.id = preset.id;
        former.name = "Kindle";
        if (preset == former && !named(reader.name))
            preset.name = reader.name;
    }
}

void CaptureSettings::validate() const
{
    if (!(interval >= 0.1 && interval <= 3600))
        throw CaptureError::invalid("Interval must be between 0.1 and 3600 seconds.");
    if (count < 1 || count > 10'000)
        throw CaptureError::invalid("Screenshot count must be between 1 and 10,000.");
}

} // namespace lumagrid
