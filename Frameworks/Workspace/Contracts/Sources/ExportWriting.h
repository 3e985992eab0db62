#pragma once

#include "ExporterClient.h"

#include <Flow/Background.h>
#include <Storage/Files.h>

#include <QScopeGuard>

namespace lumagrid {

/// An export's file, which the workers that write it keep alive.
using ExportFile = std::shared_ptr<ReplacementFile>;

/// Has `fill` write a new file and puts that in the place of `destination`. By the time a failure or a cancellation
/// is thrown the new file is gone, whatever the workers are still doing.
Task<> replaceDestination(QString destination, std::function<Task<>(ExportFile)> fill);

/// The bytes that an export may take beyond the program's own: its writer's, and those of the images that the workers
/// prepare or whose results await their turn. It bounds them however long the export is.
constexpr qint64 exportBudget = 420'000'000;
/// What the program may hold in all while it exports.
constexpr qint64 exportCeiling = 480'000'000;
/// What exports may leave behind for good: the code and the setup of the libraries that they loaded, and the
/// allocator's own, held once however many exports follow (about 30 MB after one export of each kind). The first export
/// keeps room for it too, so that every export has the same room and none takes the program beyond the ceiling.
constexpr qint64 exportLeftover = 40'000'000;

/// The budget of an export that begins when the program holds `held` bytes, and held `heldAtFirst` when it began its
/// first: `exportBudget`, less what it holds and what exports may leave beyond the rest of the ceiling, and never less
/// than a quarter of the budget. What it has gained since the first is counted as left by exports as far as it goes.
inline qint64 exportRoomFor(qint64 heldAtFirst, qint64 held)
{
    const qint64 counted = std::max(held, std::min(held, heldAtFirst) + exportLeftover);
    return std::clamp(exportCeiling - counted, exportBudget / 4, exportBudget);
}

/// The budget of an export that begins now. Take it before the writer starts, whose memory is its own to count.
qint64 exportRoom();

/// What a writer makes of each pixel of an image while the image is still held: an indexed copy, a smaller one.
constexpr qint64 bytesPerPixelInFlight = 1;

/// What an image weighs while it is prepared: what making it takes, and what the writer makes of each pixel.
inline qint64 weightInFlight(const Image& image, qint64 bytesPerPixel = bytesPerPixelInFlight)
{
    return image.workingBytes() + image.pixelCount() * bytesPerPixel;
}

/// Prepares the items of `images` on the workers ahead of their turn, as many at once as `budget` allows, each
/// weighing `weight` of its image; by default, with the room of an export that begins now.
template <class T>
Lookahead<T> lookaheadOver(const QList<Image>& images, typename Lookahead<T>::Work work,
                           std::function<qint64(const Image&)> weight, qint64 budget = exportRoom())
{
    return {images.size(), std::move(work), workerCount(),
            [images, weight = std::move(weight)](qsizetype index) { return weight(images[index]); }, budget};
}

/// The same, each item weighing its `weightInFlight`.
template <class T>
Lookahead<T> lookaheadOver(const QList<Image>& images, typename Lookahead<T>::Work work,
                           qint64 bytesPerPixel = bytesPerPixelInFlight, qint64 budget = exportRoom())
{
    return lookaheadOver<T>(
        images, std::move(work), [bytesPerPixel](const Image& image) { return weightInFlight(image, bytesPerPixel); },
        budget);
}

/// Feeds the images to a `Writer` made from `arguments`, which lives on the workers from first to last:
///
///     Item prepare(const Image&, const std::stop_token&) const;  // for several images at once, ahead of their turn
///     void add(qsizetype index, const Item&);                    // one at a time, in order
///     void finish();
///
/// A writer that makes more than `bytesPerPixelInFlight` of each pixel says how much as `bytesPerPixel`, or what
/// preparing an image weighs in all as `weight(const Image&)`, and one that holds much memory of its own takes
/// `ownBytes()` out of the budget.
template <class Writer, class... Arguments>
Task<> runWriter(QList<Image> images, ExportProgress progress, Arguments... arguments)
{
    qint64 bytesPerPixel = bytesPerPixelInFlight, budget = exportRoom();
    std::shared_ptr<Writer> writer = co_await background([=] { return std::make_shared<Writer>(arguments...); });
    const auto release = qScopeGuard([&] { releaseOnWorker(std::move(writer)); });

    const auto prepare = [](auto writer, const QList<Image>& all, qsizetype index, const std::stop_token& stop) {
        return writer->prepare(all[index], stop);
    };
    if constexpr (requires { Writer::bytesPerPixel; })
        bytesPerPixel = Writer::bytesPerPixel;
    if constexpr (requires { writer->ownBytes(); })
        budget -= writer->ownBytes();
    auto items = [&, work = std::bind_front(prepare, writer, images)] {
        using Item = decltype(writer->prepare({}, {}));
        if constexpr (requires { writer->weight(Image()); })
            return lookaheadOver<Item>(
                images, work, [writer](const Image& image) { return writer->weight(image); }, budget);
        else
            return lookaheadOver<Item>(images, work, bytesPerPixel, budget);
    }();
    for (qsizetype index = 0; index < images.size(); ++index) {
        auto item = co_await items.next();
        co_await background([writer, index, item = std::move(item)] { writer->add(index, item); });
        if (progress)
            progress(index + 1);
    }
    co_await background([writer] { writer->finish(); });
}

/// `runWriter` into a file that replaces `destination`; the file is the writer's first argument.
template <class Writer, class... Arguments>
Task<> runFileWriter(QString destination, QList<Image> images, ExportProgress progress, Arguments... arguments)
{
    return replaceDestination(std::move(destination), [=](const ExportFile& file) {
        return runWriter<Writer>(images, progress, file, arguments...);
    });
}

} // namespace lumagrid
