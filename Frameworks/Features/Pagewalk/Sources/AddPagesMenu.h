#pragma once

#include <Contracts/DocumentCaptureKind.h>

#include <QMenu>

#include <functional>

namespace lumagrid {

/// The menu items that start a capture of each kind.
struct CaptureKindButtons {
    std::function<void(DocumentCaptureKind)> action;

    /// Adds them to `menu`.
    void operator()(QMenu& menu) const;
};

/// The menu items that offer every way to add pages to a document.
struct AddPagesMenu {
    std::function<void()> upload;
    std::function<void()> history;
    std::function<void(DocumentCaptureKind)> capture;

    /// Adds them to `menu`.
    void operator()(QMenu& menu) const;
};

} // namespace lumagrid
