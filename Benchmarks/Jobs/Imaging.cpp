/*
 * Compares the program's PNG encoder and decoder with Qt's on three kinds of picture, each scaled
 * to 3840 by 2160. Encoding is reported by time and by size, decoding by time alone.
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Imaging/Png.h>
#include <Imaging/Scaling.h>

#include <QBuffer>

namespace lumagrid::bench {

namespace {

void measureCodec(const QString& kind, const QImage& frame)
{
    QByteArray ours, theirs;
    const double qt = millisecondsOf([&] {
        QBuffer buffer(&theirs);
        frame.save(&buffer, "png");
    });
    // Each pass overwrites `ours`, so after the loop it holds the fast encoding, and that is what
    // both decoders read below. Changing the order of the pairs would change what is decoded.
    for (const auto& [effort, use] : {std::pair{PngEffort::compact, "an export"}, {PngEffort::fast, "a frame"}}) {
        const double time = millisecondsOf([&] { ours = encodePNG(frame, effort); }, 5);
        report({.name = QString("%1: PNG for %2").arg(kind, use), .value = time, .baseline = {{"Qt", qt}}});
        report({.name = "  its size",
                .value = double(ours.size()) / 1000,
                .unit = "kB",
                .baseline = {{"Qt", double(theirs.size()) / 1000}}});
    }
    report({.name = kind + ": decoding a frame",
            .value = millisecondsOf([&] { Image::fromBytes(ours).value().pixels(); }, 5),
            .baseline = {{"Qt", millisecondsOf([&] { QImage::fromData(ours); }, 3)}}});
}

const Benchmark png("png", [] {
    // The names are paired with sample numbers 0, 1 and 2 by position.
    for (int number = 0; const char* kind : {"Text", "Dark screen", "Photograph"})
        measureCodec(kind, scaled(SampleScreen(number++).pixels, {3840, 2160}));
});

} // namespace
} // namespace lumagrid::bench
