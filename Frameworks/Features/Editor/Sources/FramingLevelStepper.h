#pragma once

#include <Pixelkern/PageFraming.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

/// A framing level as its number, between buttons for the next wider and the next tighter one.
class FramingLevelStepper : public Surface {
public:
    explicit FramingLevelStepper(const std::function<void(FramingLevel)>& change);
    void setValue(FramingLevel level);

private:
    FramingLevel m_level = FramingLevel::balanced;
    Button* m_wider;
    Label* m_number;
    Button* m_tighter;
};

} // namespace lumagrid
