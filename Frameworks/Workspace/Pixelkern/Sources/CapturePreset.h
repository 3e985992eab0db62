#pragma once

#include <Storage/Date.h>
#include <Storage/JsonFields.h>

#include <QList>
#include <QUuid>

#include <optional>

namespace lumagrid {

/// The texts that say what ends an interval run.
namespace StopMode {
inline constexpr const char* screenshots = "Screenshots";
inline constexpr const char* duration = "Duration";
inline constexpr const char* endTime = "End time";
} // namespace StopMode

/// A named interval-capture setup. Times are seconds; the units say only how they are shown.
struct CapturePreset {
    QUuid id = QUuid::createUuid();
    QString name;
    double interval = 0;
    qint64 count = 0;
    double duration = 0;
    QString stopMode;
    QString key;
    qint64 countdown = 0;
    std::optional<quint16> keyCode;
    std::optional<quint64> keyModifiers;
    std::optional<QString> intervalUnit;
    std::optional<QString> durationUnit;
    std::optional<Date> endTime;

    /// With fresh identifiers on every call.
    static QList<CapturePreset> builtIns();
    /// Gives a built-in preset that is stored under a name it no longer has its present one.
    static void renameFormerBuiltIns(QList<CapturePreset>& presets);
    bool isTimeBased() const { return stopMode == StopMode::duration || stopMode == StopMode::endTime; }

    bool operator==(const CapturePreset&) const = default;
};

/// Counts the seconds of a run that were not paused.
struct CaptureClock {
    double activeSeconds = 0;

    void advance(double seconds, bool paused) { activeSeconds += !paused && seconds > 0 ? seconds : 0; }
};

template <>
inline constexpr auto json::fields<CapturePreset> =
    json::strict(field("id", &CapturePreset::id), field("name", &CapturePreset::name),
                 field("interval", &CapturePreset::interval), field("count", &CapturePreset::count),
                 field("duration", &CapturePreset::duration), field("stopMode", &CapturePreset::stopMode),
                 field("key", &CapturePreset::key), field("countdown", &CapturePreset::countdown),
                 field("keyCode", &CapturePreset::keyCode), field("keyModifiers", &CapturePreset::keyModifiers),
                 field("intervalUnit", &CapturePreset::intervalUnit),
                 field("durationUnit", &CapturePreset::durationUnit), field("endTime", &CapturePreset::endTime));

} // namespace lumagrid
