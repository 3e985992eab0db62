/*
 * Handles the framing actions, along two paths. BeginFraming copies the page's framing into a
 * draft of region, mode and level, which the other actions of the framing screen change until
 * ApplyFraming sends it as an Edit or CancelFraming drops it. SetFraming, StepFramingLevel and
 * ShowFullImage work without the draft and send their Edit at once, except where SetFraming has to
 * open the screen.
 */
#include "FramingReducer.h"

namespace lumagrid {

using Mode = PageFraming::Mode;
using Result = Effect<EditorFeature::Action>;

static std::optional<FramePoint> focusPoint(const EditorFeature::State& state)
{
    return state.frame() ? state.frame()->focusPoint() : std::nullopt;
}

Result FramingReducer::reduce(State& state, const BeginFraming&) const
{
    const CaptureFrame* page = state.frame();
    if (!page)
        return {};
    const PageFraming stored = page->framing.value_or(PageFraming());
    state.framing = true;
    state.framingLevel = stored.level;
    // Focus mode needs a point to aim at, so a page without one starts in custom mode whatever was
    // stored.
    state.framingMode = page->focusPoint() ? stored.mode : Mode::custom;
    state.framingRegion = page->crop.value_or(FrameCrop());
    // An existing crop is kept as it is; only a page without one gets a region computed around its
    // focus point.
    return !page->crop && state.framingMode == Mode::focus ? send(FocusFraming{}) : Result();
}

Result FramingReducer::reduce(State& state, const FocusFraming&) const
{
    // Without a focus point the mode stays unchanged too.
    if (const auto point = focusPoint(state)) {
        state.framingMode = Mode::focus;
        state.framingRegion = PageFraming::focusCrop(*point, state.framingLevel);
    }
    return {};
}

Result FramingReducer::reduce(State& state, const SetFramingMode& action) const
{
    if (action.mode == Mode::focus)
        return send(FocusFraming{});
    state.framingMode = Mode::custom;
    return {};
}

Result FramingReducer::reduce(State& state, const SetFramingLevel& action) const
{
    state.framingLevel = action.level;
    return state.framingMode == Mode::focus ? send(FocusFraming{}) : Result();
}

Result FramingReducer::reduce(State& state, const SetFramingRegion& action) const
{
    // Proposals may reach beyond the image, so the limits are applied here for canvas and size
    // fields alike.
    state.framingRegion = PageFraming::clamped(action.region, minimumFramingSide);
    state.framingMode = Mode::custom;
    return {};
}

Result FramingReducer::reduce(State& state, const ApplyFraming&) const
{
    state.framing = false;
    const FrameCrop& region = state.framingRegion;
    // A custom region of 0.9995 by 1 counts as the whole image and is stored as no crop. The
    // margin absorbs small errors from dragging and rounding.
    const bool whole = state.framingMode == Mode::custom && region.width >= 0.999 && region.height >= 0.999;
    return send(Edit{FrameChange::Framing{PageFraming{state.framingMode, state.framingLevel},
                                          whole ? std::nullopt : std::optional(region)}});
}

Result FramingReducer::reduce(State& state, const CancelFraming&) const
{
    state.framing = false;
    return {};
}

Result FramingReducer::reduce(State& state, const SetFraming& action) const
{
    if (!action.on)
        return send(ShowFullImage{});
    // A step of 0 keeps the page's stored level and computes the region anew. Without a focus
    // point nothing can be computed, so the user chooses the region.
    return focusPoint(state) ? send(StepFramingLevel{0}) : send(BeginFraming{});
}

Result FramingReducer::reduce(State& state, const StepFramingLevel& action) const
{
    const auto point = focusPoint(state);
    if (!point)
        return {};
    const auto level = FramingLevel(int(state.frame()->framing.value_or(PageFraming()).level) + action.step);
    // A step beyond the first or last level sends no edit.
    if (!isValid(level))
        return {};
    return send(Edit{FrameChange::Framing{PageFraming{Mode::focus, level}, PageFraming::focusCrop(*point, level)}});
}

Result FramingReducer::reduce(State&, const ShowFullImage&) const
{
    return send(Edit{FrameChange::Framing{}});
}

Result FramingReducer::reduce(State& state, const ResetToAction&) const
{
    return focusPoint(state) ? send(SetFraming{true}) : Result();
}

} // namespace lumagrid
