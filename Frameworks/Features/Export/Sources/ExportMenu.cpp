/*
 * Builds the two forms of the export menu, a row of quick buttons or a single menu with settings,
 * and adds the alert about original files to either. Choosing a format only sends RequestExport;
 * the reducer decides whether to start or ask first. Texts, enabled states and the progress line
 * follow the store through observers, while the entries of the menu are made from the settings as
 * they are when it is filled.
 */
#include "ExportMenu.h"

#include "ExportProgressLine.h"
#include "OriginalZIPAlert.h"

#include <Lensbase/ImageEncoding.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

namespace {

using ExportStore = StoreOf<ExportFeature>;
using State = ExportFeature::State;

// Replacing the box would reset its radius, so the last-used style carries the old one over.
ButtonStyle quickStyle(bool isLastUsed)
{
    ButtonStyle style{.color = WorkspaceTheme::muted, .height = 22, .padding = 4, .fontSize = 9, .symbolSize = 10};
    style.wide = true;
    style.box.radius = 4;
    if (isLastUsed) {
        style.box = {.fill = QColor::fromRgbF(0.06F, 0.07F, 0.12F), .radius = style.box.radius};
        style.color = WorkspaceTheme::white;
    }
    return style;
}

// The text changes only once a destination is known, because `progress.format` is empty until
// then. The button is already disabled while the panel is open, as the state is busy from
// StartExport on.
ui::Item quickButton(const ExportStore& store, ExportFormat format, const QString& title, const QString& symbol)
{
    auto* button = ui::button(store.sender(ExportFeature::RequestExport{format}))->setSymbol(symbol);
    store.observe(button, [=](const State& state) {
        button->setText(state.progress.format == format ? tr("Creating %1...").arg(title) : title);
        button->setButtonStyle(quickStyle(state.lastFormat == format));
        button->setEnabled(!state.isBusy() && !state.exportSelection().isEmpty());
    });
    return ui::fill(button);
}

QWidget* quickForm(const ExportStore& store)
{
    auto* buttons = ui::row({quickButton(store, ExportFormat::zip, "ZIP", "shippingbox"),
                             quickButton(store, ExportFormat::png, tr("Images"), "arrow.down.to.line"),
                             quickButton(store, ExportFormat::gif, "GIF", "photo.on.rectangle.angled"),
                             quickButton(store, ExportFormat::pdf, "PDF", "doc.text")},
                            {.spacing = 7});
    auto* progress = new ExportProgressLine(store, 10, Qt::AlignHCenter);
    auto* form = ui::column({buttons, progress}, {.spacing = 6});
    // The form does the observing, so the progress line takes up room only while a format is being
    // made.
    store.observe(form, [=](const State& state) { progress->setVisible(state.progress.format.has_value()); });
    return form;
}

// The check mark is set once from `isChecked`, and nothing here updates it afterwards. The value
// is written to the settings only when the item is chosen.
template <class T>
void addSetting(QMenu& menu, const QString& title, const ExportStore& store, T ExportSettings::* field, T value,
                bool isChecked)
{
    QAction* item = ui::addItem(menu, title, [=] { store.edit([=](State& state) { state.settings.*field = value; }); });
    item->setCheckable(true);
    item->setChecked(isChecked);
}

// The type_identity keeps `values` out of deduction, so T comes from the field alone and a plain
// braced list converts to it. A setting that equals none of the values leaves every item
// unchecked.
template <class T>
void addPicker(QMenu& menu, const QString& name, const ExportStore& store, T ExportSettings::* field,
               std::type_identity_t<QList<T>> values, const auto& title)
{
    QMenu& picker = *menu.addMenu(name);
    for (const T& value : values)
        addSetting(picker, title(value), store, field, value, store->settings.*field == value);
}

// The captions item stores the opposite of what was set when the menu was filled, which makes it a
// toggle.
void fillMenu(const ExportStore& store, QMenu& menu)
{
    const bool captions = store->settings.captions;
    addSetting(menu, tr("Include page titles and descriptions"), store, &ExportSettings::captions, !captions, captions);
    addPicker(menu, tr("JPEG / WebP quality"), store, &ExportSettings::quality, {25, 50, 75, 85, 95, 100},
              [](qint64 quality) { return QString::number(quality) + '%'; });
    addPicker(menu, tr("Video frames per second"), store, &ExportSettings::fps, {5, 10, 15, 24, 30, 60},
              [](qint64 fps) { return tr("%1 fps").arg(fps); });
    addPicker(menu, tr("GIF frame delay"), store, &ExportSettings::gifFrameDelay, {0.04, 0.1, 0.25, 0.5, 1.0},
              [](double delay) { return tr("%1 seconds").arg(delay, 0, 'f', 2); });
    addPicker(menu, tr("Video quality"), store, &ExportSettings::videoQuality, {"High", "Medium", "Low"},
              std::identity());
    menu.addSeparator();

    const CaptureSession* session = store->current();
    for (const ExportFormatInfo& row : exportFormats) {
        if (!isOffered(row.format))
            continue;
        // Without a session an empty one stands in, so that the ZIP entry still gets a label.
        const bool originals = takesOriginals(row.format, session ? *session : CaptureSession());
        ui::addItem(menu, originals ? tr("Export ZIP · original unedited files") : tr("Export %1").arg(row.name),
                    store.sender(ExportFeature::RequestExport{row.format}));
    }
}

// Stricter than the quick buttons, which need just a non-empty selection: here a selected id must
// belong to a frame of the current session.
QWidget* menuForm(const ExportStore& store)
{
    auto* button = ui::menuButton({}, std::bind_front(fillMenu, store), WorkspaceButtonStyle(false, true));
    button->setSymbol("square.and.arrow.up");
    store.observe(button, [=](const State& state) {
        const auto isSelected = [&](const CaptureFrame& frame) { return state.exportSelection().contains(frame.id); };
        button->setText(state.exporting() ? tr("Exporting…") : tr("Export captures"));
        button->setEnabled(!state.isBusy() && state.current()
                           && std::ranges::any_of(state.current()->frames, isSelected));
    });
    return button;
}

} // namespace

// The encoder is looked for only when the format is WebP; other formats pass on the first test.
bool isOffered(ExportFormat format)
{
    return format != ExportFormat::webP || ImageEncoding::supportsWebP();
}

// Both forms need the alert, since a request for a ZIP may do no more than raise the flag that it
// waits for.
ExportMenu::ExportMenu(const ExportStore& store, bool actions)
{
    ui::column(this, {actions ? quickForm(store) : menuForm(store)});
    new OriginalZIPAlert(this, store);
}

} // namespace lumagrid
