#pragma once

#include "Error.h"

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <functional>

namespace lumagrid {

// Everything here may be called from any thread, and throws `Error` with the file's name and the reason.

/// A file that takes the place of `destination` in one step, or not at all. Until `commit` it has no name, or where
/// the file system cannot do that it lies beside it under a temporary hidden name; it is removed when dropped.
/// In a folder that only its owner may enter, it is the owner's alone.
class ReplacementFile {
public:
    /// Whether a file with a temporary name is listed among the `Leftovers` while it has that name, for one outside
    /// the data folder, whose start removes its own.
    enum class Leftover { unlisted, listed };

    explicit ReplacementFile(QString destination, Leftover leftover = Leftover::unlisted);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    /// Where the file is, for libraries that write by name.
    QString path() const { return m_unnamed ? QString("/proc/self/fd/%1").arg(m_descriptor) : m_path; }
    void write(QByteArrayView bytes);
    /// Sets where the next `write` goes, as `lseek` does, and answers that position.
    qint64 seek(qint64 offset, int whence);
    /// Flushes the file to the disk and moves it into place.
    void commit();
    /// The slow and the quick half of `commit`, to be taken on different threads. The move is then durable only once
    /// something else has been written in the folder; until then a power cut may bring the old file back.
    void flush();
    void moveIntoPlace();
    /// Removes the file now, even while another thread writes it; a `commit` that is not yet through fails.
    void discard() const;

private:
    QString m_destination;
    QString m_path;
    Leftover m_listing;
    int m_descriptor = -1;
    /// Not yet linked into the folder.
    bool m_unnamed = false;
    mutable std::atomic<bool> m_discarded = false;
    /// Listed among the leftovers.
    mutable std::atomic<bool> m_listed = false;
};

/// Writes a whole file durably. On failure the old file is untouched.
void writeFile(const QString& path, QByteArrayView bytes,
               ReplacementFile::Leftover leftover = ReplacementFile::Leftover::unlisted);
QByteArray readFile(const QString& path);
void copyFile(const QString& source, const QString& destination);
/// A quick copy of a file that never changes, sharing its bytes where the file system can. It is durable once
/// anything else has been written in its folder.
void linkFile(const QString& source, const QString& destination);
/// Renames a file or folder within one file system, replacing a file at `destination`.
void moveFile(const QString& source, const QString& destination);
/// Like `moveFile`, but fails when something is at `destination` already. Durable once `syncFolder` has been called
/// for the destination's folder.
void moveNewFile(const QString& source, const QString& destination);
void syncFolder(const QString& path);
/// A file that is already gone is no failure.
void removeFile(const QString& path);

enum class FolderAccess { ownerOnly, usual };
/// Creates the folder and its parents, unless it exists.
void createFolder(const QString& path, FolderAccess access = FolderAccess::usual);

/// Creates the folder for its owner alone, or takes an existing one of the user's and closes it to everybody else.
/// Throws when it belongs to another user or is no folder.
void claimPrivateFolder(const QString& path);

/// Throws when no file can be made in the folder, for the user or for the system, and makes none to find out.
void checkFolderIsWritable(const QString& path);

/// Whether `name` can only mean an entry directly inside a folder.
bool isPlainFileName(const QString& name);

/// The folder in which the user's programs keep their data.
QString userDataFolder();

/// A private folder that is removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + '/' + name; }

private:
    QString m_path;
};

/// For tests: makes every `ReplacementFile` as on a file system that cannot make a file without a name.
void setNamelessFilesAllowed(bool allowed);

/// For tests: asked before each step that changes the file system, which fails with the `errno` that it answers.
void setFileOperationHook(std::function<int()> hook);

} // namespace lumagrid
