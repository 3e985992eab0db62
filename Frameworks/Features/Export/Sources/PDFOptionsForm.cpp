/*
 * Lays out the PDF options in three sections and ties each control to one field of the stored
 * options. Small templates take a pointer to the field: one writes a changed value to the store,
 * another sets the control whenever the store changes. The controls therefore keep no settings of
 * their own, and a reset made elsewhere shows up in them too.
 */
#include "PDFOptionsForm.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

namespace {

using ExportStore = StoreOf<ExportFeature>;
using State = ExportFeature::State;
using Options = PaperoutOptions;

constexpr TextStyle titleStyle{.weight = QFont::Medium};
constexpr TextStyle detailStyle{.size = 10, .color = WorkspaceTheme::muted, .wraps = true};

// The field's type fixes the type of the value, so a control of another type does not fit by
// accident. The store is captured by value, as the writer outlives this call.
template <class T> auto writer(const ExportStore& store, T Options::* option)
{
    return [=](T value) { store.edit([=](State& state) { state.settings.pdfOptions.*option = value; }); };
}

// Hands back the same control with its own type, so that it can wrap a constructor call and still
// be configured afterwards.
template <class Control, class T> Control* following(Control* control, const ExportStore& store, T Options::* option)
{
    store.observe(control, [=](const State& state) { control->setValue(state.settings.pdfOptions.*option); });
    return control;
}

template <class T> WorkspaceChoice<T>* choice(const ExportStore& store, const QString& title, T Options::* option)
{
    return following(new WorkspaceChoice<T>(title, writer(store, option)), store, option);
}

// The accessible name doubles as the visible title and is read once, here. It must be set on the
// control before this call, as it must for contentRow.
ui::Item field(QWidget* control)
{
    return ui::fill(
        ui::column({ui::text(control->accessibleName(), titleStyle), control, ui::spacer()}, {.spacing = 7}));
}

QWidget* contentRow(QWidget* control, const QString& detail)
{
    auto* texts =
        ui::column({ui::text(control->accessibleName(), titleStyle), ui::text(detail, detailStyle)}, {.spacing = 3});
    return ui::row({ui::fill(texts), control}, {.spacing = 12});
}

QWidget* contentToggle(const ExportStore& store, const QString& title, const QString& detail, bool Options::* option)
{
    // The false is only a starting value; the observer brings in the stored one.
    auto* toggle = following(new WorkspaceSwitch(title, writer(store, option), false), store, option);
    toggle->setAccessibleName(title);
    return contentRow(toggle, detail);
}

// The fixed label width makes the contents of all sections begin at the same place.
QWidget* section(const QString& title, const QString& detail, QWidget* content)
{
    auto* label = ui::column({ui::text(title, {.size = 13, .weight = QFont::DemiBold, .wraps = true}),
                              ui::text(detail, detailStyle), ui::spacer()},
                             {.spacing = 5});
    return ui::row({ui::sized(label, 118), ui::fill(content)}, {.spacing = 16});
}

QWidget* pageLayout(const ExportStore& store)
{
    auto* paper = choice(store, tr("Paper size"), &Options::paper);
    // Paper is limited to the sizes listed for documents; the other choices in this form are given
    // no list here.
    paper->setValues({Options::documentChoices.begin(), Options::documentChoices.end()});

    // The segments deal in strings and the option is a bool: "Landscape" writes true and anything
    // else false, and the observer below maps it back. The spelling must agree in all these
    // places.
    const auto setLandscape = writer(store, &Options::landscape);
    auto* orientation = new WorkspaceSegments({"Portrait", "Landscape"},
                                              [=](const QString& option) { setLandscape(option == "Landscape"); });
    orientation->setAccessibleName(tr("Orientation"));
    store.observe(orientation, [=](const State& state) {
        orientation->setValue(state.settings.pdfOptions.landscape ? "Landscape" : "Portrait");
    });
    return ui::row({field(paper), field(orientation)}, {.spacing = 16});
}

// Descriptions offers a choice and not a switch, so it goes to contentRow directly, with a fixed
// width.
QWidget* documentContent(const ExportStore& store)
{
    auto* descriptions = ui::sized(choice(store, tr("Descriptions"), &Options::descriptions), 160);
    return ui::column(
        {contentToggle(store, tr("Cover page"), tr("Start with the document title and step count."), &Options::cover),
         ui::divider(),
         contentToggle(store, tr("Step numbers"), tr("Show a step label above each page title."),
                       &Options::stepNumbers),
         ui::divider(),
         contentToggle(store, tr("Page numbers"), tr("Show the current and total page count in the footer."),
                       &Options::pageNumbers),
         ui::divider(), contentRow(descriptions, tr("Place step details before or after the screenshot."))},
        {.spacing = 9});
}

QWidget* screenshots(const ExportStore& store)
{
    return ui::row({field(choice(store, tr("Image size"), &Options::imageSize)),
                    field(choice(store, tr("Image quality"), &Options::imageQuality))},
                   {.spacing = 16});
}

} // namespace

// The last spacer takes up spare height, which keeps the sections together at the top.
PDFOptionsForm::PDFOptionsForm(const ExportStore& store)
{
    ui::column(
        this,
        {section(tr("Page layout"), tr("Set the paper size and reading direction."), pageLayout(store)), ui::divider(),
         section(tr("Document content"), tr("Control the guide structure and numbering."), documentContent(store)),
         ui::divider(),
         section(tr("Screenshots"), tr("Balance image size, clarity, and PDF file size."), screenshots(store)),
         ui::spacer()},
        {.spacing = 18, .padding = {20, 18}});
}

} // namespace lumagrid
