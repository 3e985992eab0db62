/*
 * Writes ZIP archives with a single top folder, either from a list of files or from a folder on
 * disk. Both `write` functions build the list of entries and pass it to `writeEntries` inside
 * `replaceDestination`; `archive` does the same work without a coroutine. The top folder has to be
 * the first entry, since progress is counted on that assumption. The archive is written in a
 * background job, which sends its counts through a stream to the coroutine that reports them.
 */
#include "Packouter.h"

#include <Contracts/ExportWriting.h>
#include <Flow/Stream.h>
#include <Media/ZipArchive.h>
#include <Pixelkern/CaptureError.h>

#include <QDirIterator>

namespace lumagrid::Packouter {

namespace {

QList<ZipEntry> entriesOf(const QString& path)
{
    if (!QFileInfo(path).isDir())
        throw CaptureError::invalid("ZIP export failed.");
    const QDir folder(QDir::cleanPath(path));
    // For a folder "X" holding "a.png" the entries are "X" and "X/a.png". Folders carry no source
    // path, so empty ones are kept as well.
    QList<ZipEntry> entries{{folder.dirName()}};
    QDirIterator walk(folder.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo found = walk.nextFileInfo();
        entries.append({folder.dirName() + '/' + folder.relativeFilePath(found.absoluteFilePath()),
                        found.isDir() ? QString() : found.filePath()});
    }
    // A directory walk has no fixed order; sorting gives one. The top folder stays first because
    // its name is the beginning of all the others.
    std::ranges::sort(entries, {}, &ZipEntry::name);
    return entries;
}

/// The first entry is the folder, which `progress` does not count.
Task<> writeEntries(ExportFile file, QList<ZipEntry> entries, ExportProgress progress)
{
    const Stream<qint64> counts;
    const Job<void> job([file, entries, sender = counts.sender()](const std::stop_token& stop) {
        // The stream is finished even when writing throws. Otherwise the loop below would wait for
        // ever and never reach `job.wait()`, which passes the failure on.
        const auto finish = qScopeGuard([&] { post([sender] { sender.finish(); }); });
        // One is taken off for the top folder: with three files, `done` runs from 1 to 4 and the
        // counts from 0 to 3.
        writeZipArchive(*file, entries, [&](qint64 done) { post([sender, done] { sender.send(done - 1); }); }, stop);
    });
    qint64 reported = 0;
    const auto reportUpTo = [&](qint64 count) {
        // Progress rises by one at a time even if a count jumps, and cancellation is checked
        // before each report.
        while (progress && reported < count) {
            checkCancellation();
            progress(++reported);
        }
    };
    while (const auto count = co_await counts.next())
        reportUpTo(*count);
    co_await job.wait();
    // Reports whatever the stream did not, but only once the job has ended without failure.
    reportUpTo(entries.size() - 1);
}

} // namespace

Task<> write(QString folderName, QList<File> files, QString destination, ExportProgress progress)
{
    QList<ZipEntry> entries{{folderName}};
    for (const File& file : std::as_const(files))
        entries.append({folderName + '/' + file.name, file.path});
    co_await replaceDestination(destination,
                                [&](const ExportFile& file) { return writeEntries(file, entries, progress); });
}

Task<> write(QString folder, QString destination)
{
    const QList<ZipEntry> entries = co_await background([folder] { return entriesOf(folder); });
    co_await replaceDestination(destination, [&](const ExportFile& file) { return writeEntries(file, entries, {}); });
}

void archive(const QString& folder, const QString& destination)
{
    const QList<ZipEntry> entries = entriesOf(folder);
    ReplacementFile file(destination, ReplacementFile::Leftover::listed);
    writeZipArchive(file, entries);
    // Reached only when the whole archive has been written; an exception above skips it.
    file.commit();
}

} // namespace lumagrid::Packouter
