#include "CapturePreset.h"

namespace lumagrid {

QList<CapturePreset> CapturePreset::builtIns()
{
    const auto id = QUuid::createUuid;
    return {
        {id(), "Kindle", 0.5, 20, 60, StopMode::screenshots, "Right Arrow", 3, 124, 0, "milliseconds", "seconds"},
        {id(), "Quick Demo", 1, 5, 60, StopMode::screenshots, "None", 3, {}, {}, "seconds", "seconds"},
        {id(), "Timelapse", 3, 5, 3600, StopMode::duration, "None", 5, {}, {}, "seconds", "hours"},
    };
}

} // namespace lumagrid
