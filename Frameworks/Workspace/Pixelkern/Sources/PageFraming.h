#pragma once

#include "Mark.h"

namespace lumagrid {

/// How closely a page is framed on its action.
enum class FramingLevel { wide = 1, relaxed, balanced, close, tight };

inline constexpr std::array allFramingLevels{FramingLevel::wide, FramingLevel::relaxed, FramingLevel::balanced,
                                             FramingLevel::close, FramingLevel::tight};

bool isValid(FramingLevel level);
QString title(FramingLevel level);
/// The side of the crop, as a fraction of the image.
double extent(FramingLevel level);

/// How a page's crop was chosen.
struct PageFraming {
    enum class Mode { focus, custom };

    Mode mode = Mode::custom;
    FramingLevel level = FramingLevel::balanced;

    QString summary() const;
    /// The crop of that level, centred on the point and pushed inside the image.
    static FrameCrop focusCrop(FramePoint around, FramingLevel level);
    static FrameCrop clamped(FrameCrop crop, double minimum);

    bool operator==(const PageFraming&) const = default;
};

template <> inline constexpr auto rawValues<PageFraming::Mode> = std::array{"focus", "custom"};

template <>
inline constexpr auto json::fields<PageFraming> =
    json::tolerant(field("mode", &PageFraming::mode), field("level", &PageFraming::level));

} // namespace lumagrid
