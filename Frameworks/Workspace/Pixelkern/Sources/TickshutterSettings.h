#pragma once

#include "CapturePreset.h"

namespace lumagrid {

/// The settings of an interval run as the Auto Capture screen edits them. Times are seconds; the units say only how
/// they are shown. The screen, the session store and the run each hold them whole.
struct TickshutterSettings {
    static constexpr const char* noKey = "None";

    double interval = 1;
    QString intervalUnit = "seconds";
    QString durationUnit = "seconds";
    qint64 count = 5;
    qint64 countdown = 3;
    QString key = noKey;
    QString stopMode = StopMode::screenshots;
    double duration = 60;
    Date endTime = Date::now() + 3600;
    std::optional<quint16> keyCode;
    quint64 keyModifiers = 0;

    bool pressesKey() const { return keyCode || key != noKey; }
    bool isTimeBased() const { return stopMode == StopMode::duration || stopMode == StopMode::endTime; }

    bool operator==(const TickshutterSettings&) const = default;
};

} // namespace lumagrid
