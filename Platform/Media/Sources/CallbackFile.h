#pragma once

#include <Storage/Files.h>

namespace lumagrid {

/// A file as the callbacks of a C library write it: they answer -1, and the failure waits until it can be thrown.
class CallbackFile {
public:
    explicit CallbackFile(ReplacementFile& file) : m_file(file) {}

    qint64 write(const void* bytes, qint64 count) noexcept
    {
        return attempt([&] {
            m_file.write({static_cast<const char*>(bytes), count});
            return count;
        });
    }
    qint64 seek(qint64 offset, int whence) noexcept
    {
        return attempt([&] { return m_file.seek(offset, whence); });
    }
    void throwFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    qint64 attempt(const auto& step) noexcept
    {
        try {
            return step();
        } catch (...) {
            m_failure = std::current_exception();
            return -1;
        }
    }

    ReplacementFile& m_file;
    std::exception_ptr m_failure;
};

} // namespace lumagrid
