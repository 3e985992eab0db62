#include "ExportWriting.h"

namespace lumagrid {

Task<> replaceDestination(QString destination, std::function<Task<>(ExportFile)> fill)
{
    checkCancellation();
    // Creating a file waits for whatever the disk is busy with.
    ExportFile file =
        co_await uncancellable(background([destination] { return std::make_shared<ReplacementFile>(destination); }));
    const auto cleanUp = qScopeGuard([&] {
        file->discard();
        releaseOnWorker(std::move(file));
    });
    co_await fill(file);
    co_await background([file] { file->commit(); });
}

int imagesAtOnce(const QList<Image>& images)
{
    // Eight frames of 3840 x 2160. Each is held twice or three times over while it is worked on.
    constexpr qint64 pixelBudget = 67'000'000;
    qint64 largest = 1;
    for (const Image& image : images)
        largest = std::max(largest, image.pixelCount());
    return int(std::clamp<qint64>(pixelBudget / largest, 1, workerCount()));
}

} // namespace lumagrid
