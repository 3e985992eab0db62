#include "Stillouter.h"

#include <Contracts/ExportWriting.h>
#include <Lensbase/ImageEncoding.h>
#include <Pixelkern/CaptureError.h>
#include <Storage/Leftovers.h>
#include <Storage/Text.h>

#include <QRegularExpression>

namespace lumagrid::Stillouter {

namespace {

QString cleaned(const QString& title)
{
    static const QRegularExpression forbidden(R"([/\\:*?"<>|\n\r\t\x00])");
    static const QRegularExpression edges(R"(^[\s.]+|(?<![\s.])[\s.]+$)",
                                          QRegularExpression::UseUnicodePropertiesOption);
    // By way of UTF-8, which has no half characters for the expressions to stop at.
    return QString::fromUtf8(title.toUtf8()).replace(forbidden, "-").remove(edges);
}

bool isEmptyFolder(const QString& path)
{
    const QDir folder(path);
    return folder.isReadable() && folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

/// Makes the hidden folder where the images wait until they are all there: inside the destination when that is an
/// empty folder already, else beside it, so that nothing of the destination's name appears until it is whole.
QString stage(const QString& destination)
{
    const QFileInfo info(destination);
    if (info.exists() && !info.isDir())
        createFolder(destination);
    if (destination.isEmpty() || (info.isDir() && !isEmptyFolder(destination)))
        throw CaptureError::invalid("Choose a new or empty image export folder.");
    const QString parent = info.isDir() ? destination : info.absolutePath();
    createFolder(parent);
    const QString staging = parent + '/' + Leftovers::temporaryName();
    // Listed before it is made, so that a kill at any point leaves nothing that the next start does not remove.
    Leftovers::note(staging);
    try {
        createFolder(staging);
    } catch (...) {
        Leftovers::forget(staging);
        throw;
    }
    return staging;
}

void removeStaging(const QString& staging)
{
    Leftovers::remove(staging);
    Leftovers::forget(staging);
}

/// Moves the images to their names in the destination. On failure those already moved are taken back out, and what
/// somebody put among them meanwhile stays, and the folder with it.
void publish(const QString& staging, const QString& destination, const QStringList& names, const QString& ext)
{
    const bool created = !QFileInfo(destination).isDir();
    if (created)
        createFolder(destination);
    QStringList moved;
    try {
        if (!created && !isEmptyFolder(destination) && QFileInfo(staging).absolutePath() != destination)
            throw CaptureError::invalid("Choose a new or empty image export folder.");
        for (qsizetype index = 0; index < names.size(); ++index) {
            moveNewFile(staging + '/' + Leftovers::temporaryPartName(index, ext), destination + '/' + names[index]);
            moved.append(names[index]);
        }
        syncFolder(destination);
    } catch (...) {
        for (const QString& name : std::as_const(moved))
            QFile::remove(destination + '/' + name);
        if (created)
            QDir().rmdir(destination);
        throw;
    }
    removeStaging(staging);
}

Task<> fill(QString folder, QList<Image> images, Netprefs::Format format, qint64 quality, ExportProgress progress)
{
    const auto encode = [images, format, quality](qsizetype index, const std::stop_token& stop) {
        return ImageEncoding::encode(images[index], format, quality, PngEffort::compact, stop);
    };
    auto files = lookaheadOver<QByteArray>(images, encode);
    for (qsizetype index = 0; index < images.size(); ++index) {
        const QByteArray bytes = co_await files.next();
        const QString path = folder + '/' + Leftovers::temporaryPartName(index, fileExtension(format));
        // Awaited to its end, or the file could appear after the clean-up.
        co_await uncancellable(background([path, bytes] { writeFile(path, bytes); }));
        if (progress)
            progress(index + 1);
        checkCancellation();
    }
}

} // namespace

Task<> write(QList<Image> images, QString destination, Netprefs::Format format, qint64 quality,
             std::optional<QStringList> names, ExportProgress progress)
{
    const QString ext = fileExtension(format);
    const QStringList files = co_await background(std::bind_front(filenames, images.size(), ext, names));
    destination = QDir::cleanPath(destination);
    const QString staging = co_await uncancellable(background([destination] { return stage(destination); }));
    std::exception_ptr failure;
    try {
        co_await fill(staging, images, format, quality, progress);
        co_return co_await uncancellable(background([=] { publish(staging, destination, files, ext); }));
    } catch (...) {
        failure = std::current_exception();
    }
    co_await uncancellable(background([staging] { removeStaging(staging); }));
    std::rethrow_exception(failure);
}

void writeImages(const QList<Image>& images, const QString& folder, bool jpeg)
{
    const auto format = jpeg ? Netprefs::Format::jpeg : Netprefs::Format::png;
    for (qsizetype index = 0; index < images.size(); ++index) {
        if (images[index].size().isEmpty())
            throw CaptureError::invalid("Image encoding failed.");
        writeFile(folder + '/' + numberedFilename(index, fileExtension(format)),
                  ImageEncoding::encode(images[index], format, 90));
    }
}

QStringList filenames(qsizetype count, const QString& ext, std::optional<QStringList> titles)
{
    if (titles) {
        titles->resize(std::max(titles->size(), count));
        return pageFilenames(*titles, ext);
    }
    QStringList names;
    for (qsizetype index = 0; index < count; ++index)
        names.append(numberedFilename(index, ext));
    return names;
}

QStringList pageFilenames(const QStringList& titles, const QString& ext)
{
    const qsizetype digits = std::max<qsizetype>(QString::number(titles.size()).size(), 2);
    QStringList names;
    for (const QString& title : titles) {
        QString stem = QString::number(names.size() + 1).rightJustified(digits, '0');
        if (const QString words = graphemePrefix(cleaned(title), 80); !words.isEmpty())
            stem += ' ' + words;
        names.append(fittedFileName(stem, '.' + ext));
    }
    return names;
}

QString numberedFilename(qsizetype index, const QString& ext)
{
    return QString::number(index + 1).rightJustified(4, '0') + '.' + ext;
}

QStringList titles(const QList<CaptureFrame>& frames)
{
    QStringList found;
    for (const CaptureFrame& frame : frames)
        found.append(frame.title);
    return found;
}

} // namespace lumagrid::Stillouter
