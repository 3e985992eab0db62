/*
 * Builds the status text from the state and the count, adding the time left, when given, only to
 * runs that do not stop at a count.
 */
#include "TickshutterProgress.h"

#include <Pixelkern/CapturePreset.h>

#include <cmath>

namespace lumagrid {

QString TickshutterProgress::text(qint64 taken, const QString& stopMode, qint64 count, std::optional<double> remaining,
                                  bool paused)
{
    QStringList parts{paused ? "Paused" : "Capturing"};
    if (stopMode == StopMode::screenshots) {
        parts << QString(count == 1 ? "%1 of %2 screenshot" : "%1 of %2 screenshots").arg(taken).arg(count);
    } else {
        parts << (taken == 1 ? "1 screenshot" : QString("%1 screenshots").arg(taken));
        if (remaining)
            parts << clock(*remaining) + " left";
    }
    return parts.join(" · ");
}

QString TickshutterProgress::clock(double seconds)
{
    // Zero, negative and NaN input give 0, and the cap of 2^62 keeps the conversion to qint64 in
    // range even for infinity. 3599.5 becomes 3600 and so reads 1:00:00.
    const qint64 whole = seconds > 0 ? qint64(std::min(std::ceil(seconds), 0x1p62)) : 0;
    return whole < 3600 ? QString::asprintf("%lld:%02lld", whole / 60, whole % 60)
                        : QString::asprintf("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
}

} // namespace lumagrid
