#pragma once

#include <Pixelkern/TickshutterSettings.h>

namespace lumagrid {

/// What ends an interval run and how often it shoots. Times are seconds.
struct TickshutterConfiguration {
    static constexpr qint64 maximumCount = 10'000;
    static constexpr double maximumInterval = 86'400;

    QString stopMode;
    qint64 count = 0;
    double duration = 0;
    Date endTime;
    double interval = 0;

    /// The setting that a problem lies in.
    enum class Setting { count, duration, endTime, interval };
    struct Problem {
        Setting setting;
        QString message;
        bool operator==(const Problem&) const = default;
    };

    /// What of the settings says when a run stops and how often it shoots.
    static TickshutterConfiguration of(const TickshutterSettings& settings)
    {
        return {settings.stopMode, settings.count, settings.duration, settings.endTime, settings.interval};
    }

    bool isTimeBased() const { return stopMode == StopMode::duration || stopMode == StopMode::endTime; }
    /// The first reason why a run cannot start with these settings.
    std::optional<Problem> problem(Date now) const;
    std::optional<QString> validationMessage(Date now) const;

    bool operator==(const TickshutterConfiguration&) const = default;
};

} // namespace lumagrid
