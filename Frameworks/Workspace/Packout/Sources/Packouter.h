#pragma once

#include <Contracts/ExporterClient.h>

/// Writes ZIP archives that hold one top-level folder.
namespace lumagrid::Packouter {

/// A file on the disk, and its name inside the archive's folder.
struct File {
    QString name;
    QString path;
};

/// Archives the files in a folder called `folderName`, reading them where they lie. `progress` counts the files.
Task<> write(QString folderName, QList<File> files, QString destination, ExportProgress progress = {});

/// Archives `folder` with all it holds, under its own name.
Task<> write(QString folder, QString destination);
/// The same on the calling thread.
void archive(const QString& folder, const QString& destination);

} // namespace lumagrid::Packouter
