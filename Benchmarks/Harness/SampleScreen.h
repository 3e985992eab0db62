#pragma once

#include <Pixelkern/CaptureSession.h>

#include <QImage>

namespace lumagrid::bench {

/// What a 1080p display might show. The same number always gives the same screen.
struct SampleScreen {
    enum class Kind { document, dark, photograph };

    /// The kinds take turns.
    explicit SampleScreen(int number);

    Kind kind;
    QImage pixels;
    /// Every word on it, as often as it is drawn.
    QStringList words;
};

/// A capture session whose frames lie in `folder` as a run leaves them: PNG files of 3840 x 2160, here named
/// "00001.png" and on. Frame n shows the sample screen n % `distinct`; the repeats are hard links.
CaptureSession sampleSession(const QString& folder, int frames, int distinct = 30);

} // namespace lumagrid::bench
