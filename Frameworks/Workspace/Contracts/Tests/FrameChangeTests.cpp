/*
 * Applies single changes to a frame or a mark and compares the results, with the edge cases of
 * missing marks, duplicates and sizes out of range.
 */
#include <Contracts/FrameChange.h>
#include <Testing/Testing.h>

using namespace lumagrid;

// Works on its own copy, so that one `frame` can serve several expectations.
static CaptureFrame changed(CaptureFrame frame, const FrameChange& change)
{
    change.apply(frame);
    return frame;
}

TEST(FrameChange, AFramingExistsOnlyWithACrop)
{
    const CaptureFrame frame{.crop = FrameCrop(), .framing = PageFraming()};
    EXPECT_TRUE(changed(frame, FrameChange::Crop{FrameCrop{0.5}}).framing);
    EXPECT_FALSE(changed(frame, FrameChange::Crop{}).framing);
    EXPECT_FALSE(changed(frame, FrameChange::Framing{PageFraming(), std::nullopt}).framing);
}

TEST(FrameChange, FindsItsMarkOrLeavesTheFrameAlone)
{
    const Mark a, b, c;
    const CaptureFrame frame{.marks = {a, b, c, a}};
    EXPECT_EQ(changed(frame, FrameChange::RemoveMark{a.id}).marks, QList({b, c}));
    // The first `a` and the mark at index 2 change places; moving it there would give b, c, a, a
    // instead. Removal, by contrast, takes both marks with that id.
    EXPECT_EQ(changed(frame, FrameChange::ReorderMark{a.id, 2}).marks, QList({c, b, a, a}));
    EXPECT_EQ(changed(frame, FrameChange::ReorderMark{a.id, -1}), frame);
    EXPECT_EQ(changed(frame, FrameChange::Mark{QUuid::createUuid(), MarkChange::Text{"x"}}), frame);
}

TEST(MarkChange, SizeKeepsTheCentreWithinItsLimits)
{
    Mark mark{.x = 0.8, .y = 0.4, .width = 0.2, .height = 0.2};
    // The centre is (0.9, 0.5). Width 2 is cut to 1 and height 0 raised to 0.001, so x is 0.9 -
    // 0.5 = 0.4 and y is 0.5 - 0.0005 = 0.4995. The mark may reach past the right edge.
    MarkChange(MarkChange::Size{2, 0}).apply(mark);
    EXPECT_EQ(QRectF(mark.x, mark.y, mark.width, mark.height), QRectF(0.4, 0.4995, 1, 0.001));
}
