#pragma once

#include "PagePicture.h"

#include <Statehold/MarkRenderer.h>

namespace lumagrid {

/// Makes the captioned controls that each show and edit one property of whichever annotation is selected.
struct MarkControls {
    StoreOf<EditorFeature> store;
    std::shared_ptr<PagePicture> picture;

    QWidget* opacity() const;
    QWidget* order() const;
    /// Those that only this kind of annotation has.
    QWidget* style(Mark::Kind kind) const;
    /// Position and size, in percent of the image.
    QWidget* bounds() const;

private:
    /// `typed` for a field that sends every key.
    void change(const MarkChange& change, bool typed = false) const;
    template <class Change> auto changing(bool typed = false) const;
    template <class Control> Control* showing(Control* control, auto read) const;

    QWidget* text(const QString& title) const;
    template <class Change> QWidget* color(const QString& title, auto read) const;
    template <class Change> QWidget* number(const QString& title, auto read) const;
    template <class Change> QWidget* percent(const QString& title, double Mark::* property) const;
    /// The size of a round mark in pixels of the image: its diameter, or with a `share` of a half its radius.
    QWidget* roundSize(const QString& title, double share) const;
    QWidget* blurStrength() const;
    /// What the renderer draws an annotation with that names no size of its own, on this page.
    std::function<MarkRenderer::Defaults()> drawnWith() const;
};

} // namespace lumagrid
