#pragma once

#include <memory>

namespace lumagrid {

/// Frees an object of a C library with `release`, which takes the pointer or its address.
template <auto release> struct Releaser {
    template <class T> void operator()(T* object) const
    {
        if constexpr (requires { release(object); })
            release(object);
        else
            release(&object);
    }
};

template <class T, auto release> using Owned = std::unique_ptr<T, Releaser<release>>;

} // namespace lumagrid
