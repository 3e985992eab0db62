/*
 * Reads and replaces whole record files in one folder that a lock reserves for a single process.
 * `open` has to come first, as it takes the lock that `write` and `adopt` check. Names enter
 * `m_known` once they are loaded or written, and an existing file under any other name is moved
 * aside before it is replaced.
 */
#include "DataFolder.h"

#include <Storage/Leftovers.h>

#include <QDir>
#include <QFileInfo>

namespace lumagrid {

/// A free name beside `path`, such as "sessions.unread-1.json".
static QString pathAside(const QString& path)
{
    const QFileInfo file(path);
    // Takes the first free number, so an earlier file set aside is not overwritten: with "-1"
    // present the next is "-2".
    for (int number = 1;; ++number) {
        const QString aside = file.path() + '/' + file.baseName() + QString(".unread-%1.json").arg(number);
        if (!QFileInfo::exists(aside))
            return aside;
    }
}

QString DataFolder::defaultPath()
{
    return userDataFolder() + "/Lumagrid";
}

void DataFolder::open()
{
    claimPrivateFolder(m_path);
    m_lock.emplace(m_path);
    // Must precede the clean-up below, which would otherwise delete the temporary files of the
    // process that holds the folder.
    checkClaim();
    // What a crash has left of a file's replacement, and of a record's under its earlier naming. Stray images stay: a
    // history that was moved aside may list them.
    for (const QFileInfo& file : QDir(m_path).entryInfoList(QDir::Files | QDir::Hidden))
        if (Leftovers::isTemporaryName(file.fileName())
            || (file.suffix() == "json" && !QUuid(file.completeBaseName()).isNull()))
            QFile::remove(file.filePath());
    Leftovers::keepRecordIn(m_path + '/' + unfinishedFiles);
}

void DataFolder::checkClaim() const
{
    if (isInUse())
        throw Error("Another copy of Lumagrid is using the data folder.");
}

std::optional<QByteArray> DataFolder::read(const QString& name, IfUnreadable ifUnreadable) const
{
    const QString path = m_path + '/' + name;
    try {
        return readFile(path);
    } catch (const Error&) {
        // A missing file gives nothing in either mode. One that exists but cannot be read throws
        // unless the caller chose `skip`; its name then stays unknown, so a later write moves it
        // aside.
        if (ifUnreadable == IfUnreadable::fail && QFileInfo::exists(path))
            throw;
        return std::nullopt;
    }
}

void DataFolder::moveAsideIfUnknown(const QString& name) const
{
    if (const QString path = m_path + '/' + name; !m_known.contains(name) && QFileInfo::exists(path))
        moveFile(path, pathAside(path));
}

QString DataFolder::keepAside(const QString& name) const
{
    const QString aside = pathAside(m_path + '/' + name);
    moveFile(m_path + '/' + name, aside);
    return QFileInfo(aside).fileName();
}

void DataFolder::write(const QString& name, QByteArrayView bytes)
{
    checkClaim();
    ReplacementFile file(m_path + '/' + name);
    // The new bytes are written before the old file is touched, so a failure here leaves the old
    // one under its name.
    file.write(bytes);
    moveAsideIfUnknown(name);
    file.commit();
    m_known.insert(name);
}

void DataFolder::adopt(const QString& name, ReplacementFile& file)
{
    checkClaim();
    moveAsideIfUnknown(name);
    file.moveIntoPlace();
    m_known.insert(name);
}

bool DataFolderMigration::migrateDefaultFolder()
{
    return migrate(userDataFolder() + '/' + legacyFolderName, DataFolder::defaultPath());
}

bool DataFolderMigration::migrate(const QString& from, const QString& to)
{
    // An existing target is left alone, so a second call after a successful move does nothing.
    if (!QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    try {
        createFolder(QFileInfo(to).absolutePath(), FolderAccess::ownerOnly);
        moveFile(from, to);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace lumagrid
