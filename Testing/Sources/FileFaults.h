#pragma once

#include <Storage/Files.h>

#include <QFile>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumagrid {

/// While it lives, the nth step (from 1) that Storage takes on the file system fails.
class FailingFileOperation {
public:
    explicit FailingFileOperation(int nth) : m_remaining(nth)
    {
        setFileOperationHook([this] { return --m_remaining == 0 ? EIO : 0; });
    }
    ~FailingFileOperation() { setFileOperationHook(nullptr); }

    bool hasFailed() const { return m_remaining <= 0; }

private:
    std::atomic<int> m_remaining;
};

/// While it lives, no file of this process grows beyond `bytes`, as on a full disk.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_limit);
        const rlimit limit{bytes, m_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_limit{};
    void (*m_handler)(int);
};

/// While it lives, nothing can be made, renamed or removed in the folder, by root neither: it is immutable as well as
/// read-only, as a folder on a read-only mount is.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QFile::encodeName(path)) { set(true); }
    ~ReadOnlyFolder() { set(false); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    // The mode of an immutable folder cannot change, so it changes while the folder is not.
    void set(bool readOnly) const
    {
        if (readOnly)
            ::chmod(m_path, 0500);
        const int descriptor = ::open(m_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags);
        flags = readOnly ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
        ::close(descriptor);
        if (!readOnly)
            ::chmod(m_path, 0700);
    }

    QByteArray m_path;
};

} // namespace lumagrid

namespace lumagrid {

/// Runs `work` in a child process as the user nobody, and answers the status it exits with, or -1 when it could not
/// become that user. Only root can, as only root can make a folder immutable above.
template <class Work> int asAnotherUser(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) < 0 || ::setresuid(65534, 65534, 65534) < 0)
            ::_exit(255);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

} // namespace lumagrid
