#pragma once

#include <memory>
#include <mutex>

namespace lumagrid {

/// A handle on one value that several feature states hold together.
template <class T> class Shared {
public:
    explicit Shared(T value) : m_box(std::make_shared<Box>(std::move(value))) {}

    const T& operator*() const { return m_box->value; }
    const T* operator->() const { return &m_box->value; }

    /// Runs `change` on the value as one step. Views see it once the reducer that calls this has returned.
    auto withLock(auto&& change) const
    {
        const std::lock_guard lock(m_box->mutex);
        return change(m_box->value);
    }

private:
    struct Box {
        explicit Box(T initial) : value(std::move(initial)) {}
        T value;
        std::recursive_mutex mutex;
    };

    std::shared_ptr<Box> m_box;
};

} // namespace lumagrid
