#pragma once

#include <Contracts/ExporterClient.h>
#include <Pixelkern/Netprefs.h>

/// Turns images into a folder of numbered files.
namespace lumagrid::Stillouter {

/// Fills a new or empty folder, naming the files after the page titles in `names` if there are any. A failure or a
/// cancellation takes the folder away again.
Task<> write(QList<Image> images, QString destination, Netprefs::Format format, qint64 quality,
             std::optional<QStringList> names, ExportProgress progress = {});

/// Writes numbered files into a folder that exists, on the calling thread. What was written before a failure stays.
void writeImages(const QList<Image>& images, const QString& folder, bool jpeg);

/// What `write` calls its files.
QStringList filenames(qsizetype count, const QString& ext, std::optional<QStringList> titles);
/// "01 Title.png": distinct, in page order, and fit for any file system.
QStringList pageFilenames(const QStringList& titles, const QString& ext);
/// "0001.png" for the index 0.
QString numberedFilename(qsizetype index, const QString& ext);

QStringList titles(const QList<CaptureFrame>& frames);

} // namespace lumagrid::Stillouter
