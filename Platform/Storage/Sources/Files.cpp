#include "Files.h"

#include "Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace lumagrid {

namespace {

std::mutex hookMutex;
std::function<int()> operationHook;
std::atomic<bool> namelessFilesAllowed = true;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void fail(const char* verb, const QString& path, int code)
{
    throw Error(QString("Could not %1 “%2”: %3.").arg(verb, QFileInfo(path).fileName(), qt_error_string(code)));
}

/// Makes a system call that changes the file system.
template <class Call> auto checked(const char* verb, const QString& path, Call call)
{
    if (const std::lock_guard lock(hookMutex); operationHook)
        if (const int code = operationHook())
            fail(verb, path, code);
    while (true) {
        if (const auto result = call(); result >= 0)
            return result;
        if (errno != EINTR)
            fail(verb, path, errno);
    }
}

/// The name under which the process reaches one of its open files.
QByteArray procPath(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

int syncPath(const QString& path)
{
    const int descriptor = ::open(native(path), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    const int result = ::fsync(descriptor);
    const int code = errno;
    ::close(descriptor);
    errno = code;
    return result;
}

} // namespace

ReplacementFile::ReplacementFile(QString destination, Leftover leftover)
    : m_destination(std::move(destination)), m_listing(leftover)
{
    const QFileInfo info(m_destination);
    m_path = info.absolutePath() + '/'
        + Leftovers::temporaryName(info.suffix().isEmpty() ? QString() : '.' + info.suffix().left(16));
    struct stat folder{}, old{};
    mode_t mode = ::stat(native(m_destination), &old) == 0 ? (old.st_mode & 0666) | 0600 : 0666;
    if (::stat(native(info.absolutePath()), &folder) == 0 && (folder.st_mode & 077) == 0)
        mode = 0600;
    // Without a name until it is whole, so that a program killed while writing leaves nothing of it. Where the file
    // system cannot do that, it has its name from the start, listed before it is made.
    static const bool canNameLater = ::access("/proc/self/fd", X_OK) == 0;
    try {
        m_descriptor = checked("write", m_destination, [&] {
            const int unnamed = canNameLater && namelessFilesAllowed
                ? ::open(native(info.absolutePath()), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                : -1;
            m_unnamed = unnamed >= 0;
            if (m_unnamed)
                return unnamed;
            if (leftover == Leftover::listed && !m_listed.exchange(true))
                Leftovers::note(m_path);
            return ::open(native(m_path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        });
    } catch (...) {
        if (m_listed)
            Leftovers::forget(m_path);
        throw;
    }
}

ReplacementFile::~ReplacementFile()
{
    ::close(m_descriptor);
    discard();
}

void ReplacementFile::write(QByteArrayView bytes)
{
    while (!bytes.isEmpty())
        bytes = bytes.sliced(
            checked("write", m_destination, [&] { return ::write(m_descriptor, bytes.data(), size_t(bytes.size())); }));
}

qint64 ReplacementFile::seek(qint64 offset, int whence)
{
    return checked("write", m_destination, [&] { return ::lseek(m_descriptor, offset, whence); });
}

void ReplacementFile::flush()
{
    // By name, as a library that wrote by name may have put another file there.
    checked("write", m_destination, [&] { return m_unnamed ? ::fsync(m_descriptor) : syncPath(m_path); });
}

void ReplacementFile::moveIntoPlace()
{
    if (std::exchange(m_unnamed, false)) {
        const auto linkTo = [&](const QString& path) {
            return checked("write", m_destination, [&] {
                if (m_discarded)
                    return errno = ENOENT, -1;
                const int linked =
                    ::linkat(AT_FDCWD, procPath(m_descriptor), AT_FDCWD, native(path), AT_SYMLINK_FOLLOW);
                return linked < 0 && errno == EEXIST && path == m_destination ? 1 : linked;
            });
        };
        // Where nothing is in its place yet the file takes it in one step, and nothing of it can be left elsewhere.
        const bool replacing = linkTo(m_destination) == 1;
        if (replacing) {
            if (m_listing == Leftover::listed && !m_listed.exchange(true))
                Leftovers::note(m_path);
            linkTo(m_path);
        }
        // Discarded meanwhile, it must not take the destination's place.
        if (m_discarded) {
            ::unlink(native(replacing ? m_path : m_destination));
            fail("write", m_destination, ENOENT);
        }
        if (!replacing)
            return;
    }
    checked("write", m_destination, [&] { return ::rename(native(m_path), native(m_destination)); });
    if (m_listed.exchange(false))
        Leftovers::forget(m_path);
}

void ReplacementFile::commit()
{
    flush();
    moveIntoPlace();
    // The new file is in place by now; reporting a failure would make callers undo what it refers to.
    syncPath(QFileInfo(m_destination).absolutePath());
}

void ReplacementFile::discard() const
{
    m_discarded = true;
    ::unlink(native(m_path));
    if (m_listed.exchange(false))
        Leftovers::forget(m_path);
}

void writeFile(const QString& path, QByteArrayView bytes, ReplacementFile::Leftover leftover)
{
    ReplacementFile file(path, leftover);
    file.write(bytes);
    file.commit();
}

QByteArray readFile(const QString& path)
{
    // Without O_NONBLOCK, opening a named pipe would wait for ever.
    const int descriptor = ::open(native(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        fail("read", path, errno);
    const auto close = qScopeGuard([&] { ::close(descriptor); });
    struct stat status{};
    if (::fstat(descriptor, &status) < 0 || !S_ISREG(status.st_mode))
        fail("read", path, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

    QByteArray bytes(status.st_size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(descriptor, bytes.data() + done, size_t(bytes.size() - done));
        if (count < 0 && errno != EINTR)
            fail("read", path, errno);
        if (count == 0)
            bytes.truncate(done);
        done += std::max<ssize_t>(count, 0);
    }
    return bytes;
}

void copyFile(const QString& source, const QString& destination)
{
    writeFile(destination, readFile(source));
}

void linkFile(const QString& source, const QString& destination)
{
    const bool linked = checked("write", destination, [&] {
        return int(::linkat(AT_FDCWD, native(source), AT_FDCWD, native(destination), AT_SYMLINK_FOLLOW) == 0);
    });
    if (!linked)
        copyFile(source, destination);
}

void moveFile(const QString& source, const QString& destination)
{
    checked("move", source, [&] { return ::rename(native(source), native(destination)); });
    syncPath(QFileInfo(destination).absolutePath());
}

void moveNewFile(const QString& source, const QString& destination)
{
    checked("move", source, [&] {
        const int moved = ::renameat2(AT_FDCWD, native(source), AT_FDCWD, native(destination), RENAME_NOREPLACE);
        if (moved == 0 || (errno != EINVAL && errno != ENOSYS))
            return moved;
        // A file system that cannot refuse to replace in one step.
        if (::linkat(AT_FDCWD, native(source), AT_FDCWD, native(destination), 0) == 0)
            return ::unlink(native(source));
        if (errno != EPERM && errno != EOPNOTSUPP)
            return -1;
        struct stat status{};
        if (::lstat(native(destination), &status) == 0)
            return errno = EEXIST, -1;
        return ::rename(native(source), native(destination));
    });
}

void syncFolder(const QString& path)
{
    syncPath(path);
}

void removeFile(const QString& path)
{
    checked("delete", path, [&] { return ::unlink(native(path)) < 0 && errno != ENOENT ? -1 : 0; });
}

void createFolder(const QString& path, FolderAccess access)
{
    const QFileInfo info(QDir::cleanPath(path));
    if (info.isDir())
        return;
    createFolder(info.absolutePath(), access);
    checked("create", path, [&] {
        const int result = ::mkdir(native(path), access == FolderAccess::ownerOnly ? 0700 : 0777);
        return result < 0 && errno == EEXIST && QFileInfo(path).isDir() ? 0 : result;
    });
}

void claimPrivateFolder(const QString& path)
{
    createFolder(path, FolderAccess::ownerOnly);
    struct stat status{};
    if (::stat(native(path), &status) < 0)
        fail("open", path, errno);
    if (!S_ISDIR(status.st_mode))
        fail("open", path, ENOTDIR);
    if (status.st_uid != ::geteuid())
        throw Error(QString("The folder “%1” belongs to another user, so Lumagrid does not use it.").arg(path));
    // A folder whose mode cannot change, on a read-only disk say, is still read; what the owner denies stays denied.
    if (status.st_mode & 077)
        ::chmod(native(path), status.st_mode & 0700);
}

void checkFolderIsWritable(const QString& path)
{
    // Unlike the mode, this also tells a read-only mount or an immutable folder, which hold for root too.
    if (::access(native(path), W_OK | X_OK) < 0)
        fail("write in", path, errno);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar::Null);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

TemporaryFolder::TemporaryFolder()
{
    QByteArray pattern = native(QDir::tempPath() + "/lumagrid-XXXXXX");
    checked("create a folder in", QDir::tempPath(), [&] { return ::mkdtemp(pattern.data()) ? 0 : -1; });
    m_path = QFile::decodeName(pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    QDir(m_path).removeRecursively();
}

void setNamelessFilesAllowed(bool allowed)
{
    namelessFilesAllowed = allowed;
}

void setFileOperationHook(std::function<int()> hook)
{
    const std::lock_guard lock(hookMutex);
    operationHook = std::move(hook);
}

} // namespace lumagrid
