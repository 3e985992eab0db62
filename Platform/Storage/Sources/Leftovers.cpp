/*
 * Names temporary files and folders, and lists those being written in a record file, so that a
 * later run can remove what an interrupted one left behind. `keepRecordIn` clears what the old
 * record lists and then writes the current list; from then on `note` and `forget` rewrite the
 * record when the list changes. They share the list and the path under one mutex, which `remove`
 * does not take, as `keepRecordIn` calls it with the mutex held.
 */
#include "Leftovers.h"

#include "Files.h"
#include "Identifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace lumagrid::Leftovers {

namespace {

std::mutex recordMutex;
QString recordPath;
/// What is being written, in the order it was begun.
QStringList noted;

const QString prefix = ".lumagrid-";

bool isPlainSuffix(const QString& suffix)
{
    static const QRegularExpression plain("^\\.[A-Za-z0-9]{1,16}$");
    return plain.match(suffix).hasMatch();
}

bool isPartName(const QString& name)
{
    static const QRegularExpression part("^[0-9]{4,10}\\.[A-Za-z0-9]{1,16}$");
    return part.match(name).hasMatch();
}

/// The entry's status when it is ours: not a link, and of the process's user.
std::optional<struct stat> ownEntry(const QString& path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path), &status) < 0 || status.st_uid != ::geteuid())
        return std::nullopt;
    return status;
}

void removeOwnFile(const QString& path)
{
    if (const auto status = ownEntry(path); status && S_ISREG(status->st_mode))
        ::unlink(QFile::encodeName(path));
}

/// Called with the mutex held. A record that cannot be written leaves the export as it is.
void writeRecord()
{
    // Until `keepRecordIn` has set a path, the list is kept in memory alone.
    if (recordPath.isEmpty())
        return;
    try {
        if (noted.isEmpty())
            removeFile(recordPath);
        else
            writeFile(recordPath, (noted.join('\n') + '\n').toUtf8());
    } catch (const Error&) {
    }
}

} // namespace

void keepRecordIn(const QString& path)
{
    const std::lock_guard lock(recordMutex);
    recordPath = path;
    QStringList listed;
    // Far more than exports at once could list; a larger file is not ours to read.
    constexpr qint64 largestRecord = 1 << 20;
    try {
        if (QFileInfo(path).size() <= largestRecord)
            listed = QString::fromUtf8(readFile(path)).split('\n', Qt::SkipEmptyParts);
    } catch (const Error&) {
    }
    // A path noted already is being written by this process and must stay.
    for (const QString& entry : std::as_const(listed))
        if (!noted.contains(entry))
            remove(entry);
    writeRecord();
}

QString temporaryName(const QString& suffix)
{
    return prefix + uuidText(QUuid::createUuid()) + (isPlainSuffix(suffix) ? suffix : QString());
}

bool isTemporaryName(const QString& name)
{
    const qsizetype identifierLength = 36;
    if (!name.startsWith(prefix) || name.size() < prefix.size() + identifierLength)
        return false;
    const QString identifier = name.mid(prefix.size(), identifierLength);
    const QString suffix = name.mid(prefix.size() + identifierLength);
    // `QUuid` answers null for text it cannot parse and accepts lower case too; the round trip and
    // the null check let only the spelling of `uuidText` through.
    return uuidText(QUuid(identifier)) == identifier && !QUuid(identifier).isNull()
        && (suffix.isEmpty() || isPlainSuffix(suffix));
}

QString temporaryPartName(qsizetype index, const QString& extension)
{
    // Index 0 with `png` gives `0001.png` and index 9999 gives `10000.png`; `isPartName` must go
    // on accepting what this makes, or `remove` leaves the parts behind.
    return QString::number(index + 1).rightJustified(4, '0') + '.' + extension;
}

void note(const QString& path)
{
    const std::lock_guard lock(recordMutex);
    noted.append(path);
    writeRecord();
}

void forget(const QString& path)
{
    const std::lock_guard lock(recordMutex);
    if (noted.removeOne(path))
        writeRecord();
}

void remove(const QString& path)
{
    // The path may be any line of the record, so it has to be absolute, already in its shortest
    // form and named as `temporaryName` would name it. One with `/a/../b` in it is refused because
    // `cleanPath` changes it.
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path || !isTemporaryName(QFileInfo(path).fileName()))
        return;
    const auto status = ownEntry(path);
    if (!status)
        return;
    if (S_ISREG(status->st_mode)) {
        ::unlink(QFile::encodeName(path));
        return;
    }
    if (!S_ISDIR(status->st_mode))
        return;
    // Hidden entries are asked for because temporary names begin with a dot.
    const auto entries = QDir::Files | QDir::Hidden | QDir::System;
    for (const QString& name : QDir(path).entryList(entries))
        if (isPartName(name) || isTemporaryName(name))
            removeOwnFile(path + '/' + name);
    // Whatever else is inside keeps the folder.
    ::rmdir(QFile::encodeName(path));
}

} // namespace lumagrid::Leftovers
