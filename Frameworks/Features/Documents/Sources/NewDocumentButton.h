#pragma once

#include <Contracts/DocumentCaptureKind.h>
#include <Stylekit/SplitButton.h>

namespace lumagrid {

/// The button that makes a blank document, joined to a menu of the other ways to begin one.
class NewDocumentButton : public SplitButton {
public:
    NewDocumentButton(const std::function<void()>& blank, const std::function<void()>& images,
                      const std::function<void()>& history, const std::function<void(DocumentCaptureKind)>& capture);
};

} // namespace lumagrid
