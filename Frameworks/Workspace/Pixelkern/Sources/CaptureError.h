#pragma once

#include <Storage/Error.h>

namespace lumagrid {

/// What every validation throws: a sentence for the user.
class CaptureError : public Error {
public:
    static CaptureError invalid(const QString& message) { return CaptureError(message); }

private:
    using Error::Error;
};

} // namespace lumagrid
