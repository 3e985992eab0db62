/*
 * Works out the memory an export may take, and fills a new file that is committed only after the
 * filling has succeeded.
 */
#include "ExportWriting.h"

namespace lumagrid {

qint64 exportRoom()
{
    static const qint64 heldAtFirst = residentBytes();
    // With 100 MB held at the first call and 130 MB now, 480 - (100 + 40) leaves 340 MB.
    return exportRoomFor(heldAtFirst, residentBytes());
}

Task<> replaceDestination(QString destination, std::function<Task<>(ExportFile)> fill)
{
    checkCancellation();
    // Creating a file waits for whatever the disk is busy with.
    ExportFile file = co_await uncancellable(background(
        [destination] { return std::make_shared<ReplacementFile>(destination, ReplacementFile::Leftover::listed); }));
    const auto cleanUp = qScopeGuard([&] {
        file->discard();
        releaseOnWorker(std::move(file));
    });
    co_await fill(file);
    co_await background([file] { file->commit(); });
}

} // namespace lumagrid
