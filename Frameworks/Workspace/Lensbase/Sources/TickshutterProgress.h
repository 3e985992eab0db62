#pragma once

#include <QString>

#include <optional>

/// The status line of an interval run.
namespace lumagrid::TickshutterProgress {

QString text(qint64 taken, const QString& stopMode, qint64 count, std::optional<double> remaining, bool paused);
/// "4:05" or "1:02:05", rounded up to whole seconds.
QString clock(double seconds);

} // namespace lumagrid::TickshutterProgress
