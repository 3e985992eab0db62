/*
 * Builds the content of the options panel: the preview with its buttons, the options form, and a
 * sheet with the large preview. All of them share one store; controls send actions or bindings,
 * and observers copy the new state back into the widgets. Opening and closing the sheet goes
 * through the inspect flag in the state, so the picture, the Close button and the sheet itself
 * agree on whether it is shown.
 */
#include "WebsiteRow.h"

#include "NetprefsForm.h"
#include "WebsitePicture.h"

#include <Stylekit/Stylekit.h>

#include <QGridLayout>
#include <QHideEvent>

namespace lumagrid {

using namespace WorkspaceTheme;
using State = NetprefsFeature::State;

namespace {

constexpr TextStyle sectionTitle{.size = 11, .weight = QFont::DemiBold};

// Fixes the value in advance, which turns the one-argument binding into the callback without
// arguments that buttons, the picture and the sheet take.
std::function<void()> inspectSetter(const StoreOf<NetprefsFeature>& store, bool shown)
{
    return std::bind_front(store.bind(&State::inspect), shown);
}

QWidget* previewHeader(const StoreOf<NetprefsFeature>& store)
{
    auto* download = ui::iconButton("square.and.arrow.down", tr("Download preview"),
                                    store.sender(NetprefsFeature::DownloadPreview{}), IconButtonStyle(24, true));
    auto* cancel =
        ui::button(tr("Cancel"), store.sender(NetprefsFeature::CancelPreview{}), CompactBorderedButtonStyle());
    // Created without a label, as the observer below sets it to match the rendering state.
    auto* render = ui::button(store.sender(NetprefsFeature::RenderPreview{}), CompactBorderedButtonStyle(24, 10));
    auto* header = ui::row({ui::fill(ui::text(tr("Preview"), sectionTitle)), download, cancel, render}, {.spacing = 6});
    store.observe(header, [=](const State& state) {
        download->setEnabled(state.preview.has_value());
        cancel->setVisible(state.rendering);
        render->setText(state.rendering ? tr("Rendering…") : tr("Render preview"));
        render->setEnabled(!state.rendering);
    });
    return header;
}

QWidget* previewArea(const StoreOf<NetprefsFeature>& store)
{
    auto* picture = new WebsitePicture(inspectSetter(store, true));
    picture->setToolTip(tr("Double-click to inspect the preview at a larger size."));
    auto* badge = ui::row({ui::text(tr("Out of date"), {.size = 9, .weight = QFont::Medium, .color = warning})},
                          {.padding = {6, 3}, .box = {white, withOpacity(warning, 0.4), 4}});
    auto* stale = ui::row({badge}, {.padding = 5});
    auto* progressText = ui::text(tr("Rendering preview…"), {.size = 10, .color = muted});
    auto* progress = ui::column({new ActivitySpinner, progressText},
                                {.padding = 6, .alignment = Qt::AlignHCenter, .box = {.fill = white, .radius = 13}});
    auto* empty = ui::column({new Symbol("camera", 19), ui::gap(4),
                              ui::text(tr("Render a preview for this URL."), {.size = 11, .weight = QFont::Medium}),
                              ui::text(tr("The preview uses the current options below."), {.size = 9, .color = muted})},
                             {.spacing = 5, .alignment = Qt::AlignHCenter});

    auto* area = ui::sized(new Surface, 0, 195);
    auto* layers = new QGridLayout(area);
    layers->setContentsMargins(2, 2, 2, 2);
    // All four widgets share one cell, and later ones lie above earlier ones, so the badge and the
    // spinner appear over the picture.
    layers->addWidget(picture, 0, 0);
    layers->addWidget(stale, 0, 0, Qt::AlignTop | Qt::AlignRight);
    layers->addWidget(progress, 0, 0, Qt::AlignCenter);
    layers->addWidget(empty, 0, 0, Qt::AlignCenter);

    store.observe(area, [=](const State& state) {
        // The data has to be set first, because hasImage() reports on what was just decoded. Bytes
        // that are no image count as no preview here, even though state.preview has a value.
        picture->setData(state.preview);
        const bool hasImage = picture->hasImage();
        area->setBox({hasImage ? canvas : white, border, 6});
        picture->setVisible(hasImage);
        stale->setVisible(hasImage && state.stale());
        // A first render shows the spinner with its text; a repeated one shows the spinner alone
        // over the old picture. With neither an image nor a render, the hint is shown instead.
        progress->setVisible(state.rendering);
        progressText->setVisible(!hasImage);
        empty->setVisible(!hasImage && !state.rendering);
    });
    return area;
}

QWidget* largePreview(const StoreOf<NetprefsFeature>& store)
{
    auto* picture = new WebsitePicture;
    QSizePolicy fitsWidth(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Layouts ask for heightForWidth() only when the policy says so. With it the picture takes the
    // full width, and a long page grows downwards and scrolls.
    fitsWidth.setHeightForWidth(true);
    picture->setSizePolicy(fitsWidth);
    auto* scroll = ui::scroll(ui::column({picture}, {.box = {canvas}}));
    // The picture has no onOpen here and so takes no focus; the scroll area accepts it instead,
    // which lets the keyboard scroll.
    scroll->setFocusPolicy(Qt::StrongFocus);
    auto* close = ui::button(tr("Close"), inspectSetter(store, false));
    auto* content = ui::column({ui::fill(scroll), {close, 0, Qt::AlignHCenter}}, {.spacing = 12, .padding = 16});
    content->setMinimumSize(900, 640);
    store.observe(content, [=](const State& state) { picture->setData(state.preview); });
    return content;
}

} // namespace

WebsiteRow::WebsiteRow(const StoreOf<NetprefsFeature>& store) : m_store(store)
{
    auto* reset =
        ui::button(tr("Reset URL settings"), store.sender(NetprefsFeature::Reset{}), PlainButtonStyle(9, muted));
    auto* form = new NetprefsForm(store.bind(&State::setOptions));
    ui::column(this,
               {previewHeader(store), previewArea(store), ui::gap(4),
                ui::row({ui::fill(ui::text(tr("Capture Options"), sectionTitle)), reset}), form, ui::spacer()},
               {.spacing = 10, .padding = 12});
    // The sheet gets the same setter as its Close button, so dismissing it in another way also
    // clears inspect and the state does not present it again.
    auto* sheet = new Sheet(this, tr("Preview"), std::bind_front(largePreview, store), inspectSetter(store, false));

    store.observe(this, [=](const State& state) {
        reset->setEnabled(state.customized());
        // Closes the loop of an edit: the form reports it, the binding stores it, and the stored
        // options return to the controls. Selecting another address refills the form in the same
        // way.
        form->setValue(state.options());
        sheet->setPresented(state.inspect);
    });
}

// A spontaneous hide comes from the window system, for example when the window is minimised, and
// lets the render go on. Only when the program itself hides the row is a running render cancelled.
void WebsiteRow::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && m_store->rendering)
        m_store.send(NetprefsFeature::CancelPreview{});
}

} // namespace lumagrid
