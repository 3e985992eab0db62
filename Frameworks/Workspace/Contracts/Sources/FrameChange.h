/*
 * Describes edits as plain values that can be stored, compared and sent, and applied later to any
 * copy of the data. Each edit wraps one of several small structs, and a page edit can in turn
 * carry a mark edit together with the mark's id. A new kind of edit needs its struct, its place in
 * the list of cases and a rule in the matching `apply`.
 */
#pragma once

#include <Flow/OneOf.h>
#include <Pixelkern/CaptureSession.h>

namespace lumagrid {

/// One edit of an annotation. Only `Size` has limits; it resizes about the centre.
struct MarkChange {
    struct Text {
        QString text;
        bool operator==(const Text&) const = default;
    };
    struct Color {
        QString color;
        bool operator==(const Color&) const = default;
    };
    struct Opacity {
        double opacity;
        bool operator==(const Opacity&) const = default;
    };
    struct StrokeWidth {
        double width;
        bool operator==(const StrokeWidth&) const = default;
    };
    struct FontSize {
        double size;
        bool operator==(const FontSize&) const = default;
    };
    struct BlurStrength {
        double strength;
        bool operator==(const BlurStrength&) const = default;
    };
    struct X {
        double x;
        bool operator==(const X&) const = default;
    };
    struct Y {
        double y;
        bool operator==(const Y&) const = default;
    };
    // Leaves x alone, so the right edge moves, and takes the number as given, unlike `Size`.
    struct Width {
        double width;
        bool operator==(const Width&) const = default;
    };
    struct Height {
        double height;
        bool operator==(const Height&) const = default;
    };
    struct Position {
        double x, y;
        bool operator==(const Position&) const = default;
    };
    struct FillColor {
        QString color;
        bool operator==(const FillColor&) const = default;
    };
    // Each side is held between 0.001 and 1: a width of 0 becomes 0.001, one of 1.5 becomes 1.
    struct Size {
        double width, height;
        bool operator==(const Size&) const = default;
    };
    struct Bounds {
        double x, y, width, height;
        bool operator==(const Bounds&) const = default;
    };

    OneOf<Text, Color, Opacity, StrokeWidth, FontSize, BlurStrength, X, Y, Width, Height, Position, FillColor, Size,
          Bounds>
        value;

    // Not explicit, so a case can be passed wherever an edit is expected. The constraint names
    // `value`, which therefore has to be declared above it.
    template <class Case>
        requires std::is_constructible_v<decltype(value), Case>
    MarkChange(Case one) : value(std::move(one))
    {}

    void apply(Mark& mark) const;

    bool operator==(const MarkChange&) const = default;
};

/// One edit of a page. The editor and the store each apply it to their own copy, and so agree.
struct FrameChange {
    struct Title {
        QString title;
        bool operator==(const Title&) const = default;
    };
    struct Note {
        QString note;
        bool operator==(const Note&) const = default;
    };
    // A crop that is present keeps the page's framing; an absent one clears both.
    struct Crop {
        std::optional<FrameCrop> crop;
        bool operator==(const Crop&) const = default;
    };
    // The mark goes to the end of the list. Its type is qualified because plain `Mark` in this
    // struct means the edit below.
    struct AddMark {
        lumagrid::Mark mark;
        bool operator==(const AddMark&) const = default;
    };
    struct RemoveMark {
        QUuid id;
        bool operator==(const RemoveMark&) const = default;
    };
    // An edit of the mark with this id, not a mark itself.
    struct Mark {
        QUuid id;
        MarkChange change;
        bool operator==(const Mark&) const = default;
    };
    struct ReorderMark {
        QUuid id;
        qint64 offset;
        bool operator==(const ReorderMark&) const = default;
    };
    // Sets both in one edit. A framing that comes without a crop is dropped.
    struct Framing {
        std::optional<PageFraming> framing;
        std::optional<FrameCrop> crop;
        bool operator==(const Framing&) const = default;
    };

    OneOf<Title, Note, Crop, AddMark, RemoveMark, Mark, ReorderMark, Framing> value;

    template <class Case>
        requires std::is_constructible_v<decltype(value), Case>
    FrameChange(Case one) : value(std::move(one))
    {}

    void apply(CaptureFrame& frame) const;

    bool operator==(const FrameChange&) const = default;
};

} // namespace lumagrid
