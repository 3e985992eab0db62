#include "Stillouter.h"

#include <Contracts/ExportWriting.h>
#include <Lensbase/ImageEncoding.h>
#include <Pixelkern/CaptureError.h>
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

void claimFolder(const QString& path)
{
    const QDir folder(path);
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (path.isEmpty() || (folder.exists() && !(folder.isReadable() && folder.isEmpty(everything))))
        throw CaptureError::invalid("Choose a new or empty image export folder.");
    createFolder(path);
}

/// Removes our files by name: whatever somebody put among them meanwhile stays, and the folder with it.
void removeExport(const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        QFile::remove(folder + '/' + name);
    QDir().rmdir(folder);
}

Task<> fill(QString folder, QStringList names, QList<Image> images, Netprefs::Format format, qint64 quality,
            ExportProgress progress)
{
    const auto encode = [images, format, quality](qsizetype index, const std::stop_token& stop) {
        return ImageEncoding::encode(images[index], format, quality, PngEffort::compact, stop);
    };
    auto files = lookaheadOver<QByteArray>(images, encode);
    for (qsizetype index = 0; index < images.size(); ++index) {
        const QByteArray bytes = co_await files.next();
        // Awaited to its end, or the file could appear after the clean-up.
        co_await uncancellable(background([path = folder + '/' + names.at(index), bytes] { writeFile(path, bytes); }));
        if (progress)
            progress(index + 1);
        checkCancellation();
    }
}

} // namespace

Task<> write(QList<Image> images, QString destination, Netprefs::Format format, qint64 quality,
             std::optional<QStringList> names, ExportProgress progress)
{
    const QStringList files =
        co_await background(std::bind_front(filenames, images.size(), fileExtension(format), names));
    co_await uncancellable(background([destination] { claimFolder(destination); }));
    std::exception_ptr failure;
    try {
        co_return co_await fill(destination, files, images, format, quality, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await uncancellable(background([destination, files] { removeExport(destination, files); }));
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
