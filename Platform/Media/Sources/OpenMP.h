#pragma once

#include <dlfcn.h>

namespace lumagrid {

/// Keeps libraries built with OpenMP on the calling thread. We run one image per core, and their teams of threads
/// on top of that are several times slower.
inline void stayOnThisThread()
{
    static const auto setLevels = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setLevels)
        setLevels(0);
}

} // namespace lumagrid
