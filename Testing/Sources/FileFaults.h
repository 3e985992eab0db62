#pragma once

#include <Storage/Files.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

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

} // namespace lumagrid
