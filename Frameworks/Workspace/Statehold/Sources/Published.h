#pragma once

#include <functional>
#include <utility>

namespace lumagrid {

/// A field whose owner hears of every change before it is made. Read it with `*` or `->`; change it with `=` or `edit`.
template <class T> class Published {
public:
    explicit Published(const std::function<void()>& willChange, T initial = {})
        : m_willChange(willChange), m_value(std::move(initial))
    {}
    Published(const Published&) = delete;

    const T& operator*() const { return m_value; }
    const T* operator->() const { return &m_value; }
    operator const T&() const { return m_value; }

    Published& operator=(T value)
    {
        edit() = std::move(value);
        return *this;
    }
    /// The value, to be changed within this turn of the event loop.
    T& edit()
    {
        if (m_willChange)
            m_willChange();
        return m_value;
    }

private:
    const std::function<void()>& m_willChange;
    T m_value;
};

} // namespace lumagrid
