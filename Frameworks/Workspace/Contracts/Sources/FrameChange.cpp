/*
 * Carries out edits in place, on a mark or on a whole page. Each function builds a set of lambdas,
 * one for each case of its edit, and lets the held case pick its own. A page edit that concerns
 * one mark finds it by id and passes the inner edit on to the mark's rules.
 */
#include "FrameChange.h"

#include <Flow/Overloaded.h>

namespace lumagrid {

void MarkChange::apply(Mark& mark) const
{
    // Takes its numbers by value, so a caller may compute them from the mark's old geometry: all
    // four are worked out before the first is overwritten.
    const auto place = [&](double x, double y, double width, double height) {
        std::tie(mark.x, mark.y, mark.width, mark.height) = std::tuple(x, y, width, height);
    };
    const Overloaded rules{
        [&](const Text& change) { mark.text = change.text; },
        [&](const Color& change) { mark.color = change.color; },
        [&](const Opacity& change) { mark.opacity = change.opacity; },
        [&](const StrokeWidth& change) { mark.strokeWidth = change.width; },
        [&](const FontSize& change) { mark.fontSize = change.size; },
        [&](const BlurStrength& change) { mark.blurStrength = change.strength; },
        [&](const X& change) { mark.x = change.x; },
        [&](const Y& change) { mark.y = change.y; },
        [&](const Width& change) { mark.width = change.width; },
        [&](const Height& change) { mark.height = change.height; },
        [&](const Position& change) { place(change.x, change.y, mark.width, mark.height); },
        [&](const FillColor& change) { mark.fillColor = change.color; },
        [&](const Size& change) {
            const double width = qBound(0.001, change.width, 1.0);
            const double height = qBound(0.001, change.height, 1.0);
            // The old centre less half the new size. With x 0.2 and width 0.4, a new width of 0.2
            // gives 0.2 + 0.2 - 0.1 = 0.3, and the centre stays at 0.4.
            place(mark.x + mark.width / 2 - width / 2, mark.y + mark.height / 2 - height / 2, width, height);
        },
        [&](const Bounds& change) { place(change.x, change.y, change.width, change.height); },
    };
    value.visit(rules);
}

void FrameChange::apply(CaptureFrame& frame) const
{
    // Keeps the rule that a frame without a crop has no framing, whichever of the two edits set
    // it.
    const auto setCrop = [&](const std::optional<FrameCrop>& crop, const std::optional<PageFraming>& framing) {
        frame.crop = crop;
        frame.framing = crop ? framing : std::nullopt;
    };
    const Overloaded rules{
        [&](const Title& change) { frame.title = change.title; },
        [&](const Note& change) { frame.note = change.note; },
        [&](const Crop& change) { setCrop(change.crop, frame.framing); },
        [&](const AddMark& change) { frame.marks.append(change.mark); },
        [&](const RemoveMark& change) { frame.marks.removeIf([&](const auto& mark) { return mark.id == change.id; }); },
        [&](const Mark& change) {
            // An id that is no longer among the marks gives null, and the edit then changes
            // nothing.
            if (auto* mark = editById(frame.marks, change.id))
                change.change.apply(*mark);
        },
        [&](const ReorderMark& change) { swapById(frame.marks, change.id, change.offset); },
        [&](const Framing& change) { setCrop(change.crop, change.framing); },
    };
    value.visit(rules);
}

} // namespace lumagrid
