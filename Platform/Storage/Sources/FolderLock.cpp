#include "FolderLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumagrid {

FolderLock::FolderLock(const QString& folder)
    : m_descriptor(::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      m_refused(::flock(m_descriptor, LOCK_EX | LOCK_NB) < 0 && errno == EWOULDBLOCK)
{}

FolderLock::~FolderLock()
{
    ::close(m_descriptor);
}

} // namespace lumagrid
