#pragma once

#include <Flow/Dependencies.h>
#include <Pixelkern/Mark.h>

#include <functional>

namespace lumagrid {

/// Carries one annotation on the desktop's clipboard, as JSON under a format of our own.
struct AnnotationClipboard {
    static constexpr const char* format = "com.kestrova.lumagrid.annotation";

    std::function<void(const Mark&)> copy;
    /// Nothing when the clipboard holds anything else.
    std::function<std::optional<Mark>()> paste;

    static AnnotationClipboard liveValue();
    static AnnotationClipboard testValue();
};

} // namespace lumagrid
