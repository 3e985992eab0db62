#pragma once

#include <Storage/Files.h>

#include <QList>

#include <stop_token>

namespace lumagrid {

/// A file or a folder in an archive.
struct ZipEntry {
    /// Its path in the archive.
    QString name;
    /// The file to read; empty for a folder.
    QString source;
};

/// Writes an archive of at least one entry, calling `progress` now and then with the number of entries done. Throws
/// `Error` when that fails or is stopped.
void writeZipArchive(ReplacementFile& file, const QList<ZipEntry>& entries,
                     const std::function<void(qint64)>& progress = {}, const std::stop_token& stop = {});

} // namespace lumagrid
