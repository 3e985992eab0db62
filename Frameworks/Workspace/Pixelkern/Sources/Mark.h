#pragma once

#include <Storage/JsonFields.h>
#include <Storage/RawValues.h>

#include <QUuid>

namespace lumagrid {

/// One annotation. Its bounds are fractions of the image from the top left, and may reach beyond it.
struct Mark {
    enum class Kind { rectangle, ellipse, arrow, line, text, redact, blur, clickMarker, stepNumber };

    /// The `markerShape` of a click that shows only its cursor.
    static constexpr const char* noMarkerShape = "none";

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::rectangle;
    double x = 0, y = 0, width = 0, height = 0;
    QString text;
    /// A name of the renderer's palette, or "#RRGGBBAA".
    std::optional<QString> color;
    std::optional<double> opacity;
    /// In image pixels, as is `fontSize`.
    std::optional<double> strokeWidth;
    std::optional<double> fontSize;
    std::optional<double> blurStrength;
    /// A line runs from the top left to the bottom right of its bounds unless reversed.
    std::optional<bool> reverseX, reverseY;
    std::optional<QString> markerShape;
    std::optional<QString> fillColor;
    std::optional<QString> cursorStyle;
    /// A fraction of the image's height.
    std::optional<double> cursorHeight;

    bool operator==(const Mark&) const = default;
};

/// The part of an image that a page shows, in fractions of the image.
struct FrameCrop {
    double x = 0, y = 0, width = 1, height = 1;
    bool operator==(const FrameCrop&) const = default;
};

/// A position in fractions of the image.
struct FramePoint {
    double x = 0, y = 0;
    bool operator==(const FramePoint&) const = default;
};

template <>
inline constexpr auto rawValues<Mark::Kind> =
    std::array{"rectangle", "ellipse", "arrow", "line", "text", "redact", "blur", "clickMarker", "stepNumber"};

template <>
inline constexpr auto json::fields<Mark> = json::strict(
    field("id", &Mark::id), field("kind", &Mark::kind), field("x", &Mark::x), field("y", &Mark::y),
    field("width", &Mark::width), field("height", &Mark::height), field("text", &Mark::text),
    field("color", &Mark::color), field("opacity", &Mark::opacity), field("strokeWidth", &Mark::strokeWidth),
    field("fontSize", &Mark::fontSize), field("blurStrength", &Mark::blurStrength), field("reverseX", &Mark::reverseX),
    field("reverseY", &Mark::reverseY), field("markerShape", &Mark::markerShape), field("fillColor", &Mark::fillColor),
    field("cursorStyle", &Mark::cursorStyle), field("cursorHeight", &Mark::cursorHeight));

template <>
inline constexpr auto json::fields<FrameCrop> =
    json::strict(field("x", &FrameCrop::x), field("y", &FrameCrop::y), field("width", &FrameCrop::width),
                 field("height", &FrameCrop::height));

template <>
inline constexpr auto json::fields<FramePoint> = json::strict(field("x", &FramePoint::x), field("y", &FramePoint::y));

} // namespace lumagrid
