/*
 * Claims a folder by an exclusive `flock` on the first descriptor that can be opened there, and
 * gives the claim up by closing it.
 */
#include "FolderLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumagrid {

static int openLockFile(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + '/' + FolderLock::fileName);
    if (const int descriptor = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); descriptor >= 0)
        return descriptor;
    if (const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW); descriptor >= 0)
        return descriptor;
    // A folder that cannot be written is still shown, and claimed as a whole.
    return ::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The descriptor is opened first, as the members are declared in that order. `LOCK_NB` answers at
// once with `EWOULDBLOCK` when another holds the lock; any other failure counts as not refused.
FolderLock::FolderLock(const QString& folder)
    : m_descriptor(openLockFile(folder)),
      m_refused(::flock(m_descriptor, LOCK_EX | LOCK_NB) < 0 && errno == EWOULDBLOCK)
{}

FolderLock::~FolderLock()
{
    ::close(m_descriptor);
}

} // namespace lumagrid
