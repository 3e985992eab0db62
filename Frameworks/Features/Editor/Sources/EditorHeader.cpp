/*
 * Lays out the editor's top strip and keeps it in step with the store through observers, one each
 * for the save status, the export button and the strip itself. Buttons and the name field only
 * send actions or set bindings; what they show changes when the state does. The name therefore
 * makes a round trip, from the field through Rename and back to the field.
 */
#include "EditorHeader.h"

#include "ExportSplitButton.h"
#include "TypedValue.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using State = EditorFeature::State;

static QWidget* saveStatus(const StoreOf<EditorFeature>& store)
{
    auto* spinner = new ActivitySpinner(muted, 12);
    auto* symbol = new Symbol("checkmark", 12, muted);
    auto* text = ui::caption();
    auto* status = ui::row({spinner, symbol, text}, {.spacing = 4});
    store.observe(status, [=](const State& state) {
        const bool failed = state.saveStatus == EditorSaveStatus::failed;
        // Spinner and symbol are both made with size 12 and exactly one shows at a time, so the
        // text beside them keeps its place.
        spinner->setVisible(state.saveStatus == EditorSaveStatus::saving);
        symbol->setVisible(state.saveStatus != EditorSaveStatus::saving);
        symbol->setSymbol(failed ? "exclamationmark.triangle.fill" : "checkmark", failed ? danger : muted);
        text->setText(title(state.saveStatus));
    });
    // Of one width whatever it says, so that typing does not make it jump.
    return ui::sized(status, 78);
}

static QWidget* exportSplitButton(const StoreOf<EditorFeature>& store)
{
    auto* button = new ExportSplitButton(store.sender(EditorFeature::ShowPDF{}), [store](ExportFormat format) {
        store.send(EditorFeature::ExportDocument{format});
    });
    // A running export disables the button as well as marking it, so a second one cannot be
    // started from here.
    store.observe(button, [=](const State& state) {
        button->setExporting(state.export_.exporting());
        button->setEnabled(!state.isEmpty() && !state.export_.exporting());
    });
    return button;
}

EditorHeader::EditorHeader(const StoreOf<EditorFeature>& store)
{
    // Takes the state's flag as a member pointer and only ever sets it to true. The observer below
    // hides the button while its panel is open, so closing is left to others.
    const auto opener = [&](const QString& symbol, const QString& help, bool State::* visible) {
        return ui::iconButton(symbol, help, [=] { store.bind(visible)(true); }, IconButtonStyle(28));
    };
    auto* back =
        ui::iconButton("arrow.left", tr("Back to Documents"), store.sender(EditorFeature::Back{}), IconButtonStyle(28));
    auto* showPages = opener("chevron.right.2", tr("Show Pages"), &State::pagesVisible);
    auto* showInspector = opener("chevron.left.2", tr("Show Inspector"), &State::inspectorVisible);
    // The reducer does not store a blank name but notes it in naming, which the observer reads to
    // leave the field empty.
    auto* name = new TextField(
        tr("Document title"), [=](QString text) { store.send(EditorFeature::Rename{text}); }, tr("Document title"));
    name->setFrame(false);
    name->setAlignment(Qt::AlignCenter);
    name->setFont(WorkspaceTheme::font(14, QFont::DemiBold));

    // Sides of one width keep the name in the middle.
    const auto side = [](const std::vector<ui::Item>& items) {
        return ui::sized(ui::row(items, {.spacing = 10}), 284);
    };
    ui::row(this,
            {side({back, showPages, ui::spacer()}), ui::fill(ui::centered(name, 460)),
             side({ui::spacer(), saveStatus(store), exportSplitButton(store), showInspector})},
            {.spacing = 0, .padding = {14, 0}});
    setFixedHeight(54);

    store.observe(this, [=](const State& state) {
        showPages->setVisible(!state.pagesVisible);
        showInspector->setVisible(!state.inspectorVisible);
        const CaptureSession* document = state.current();
        // The ids are compared so that a name typed away in one document does not blank the field
        // of another.
        const bool blank = document && state.naming && state.naming->document == document->id;
        // Shows nothing for a name typed away, else the stored name, or a placeholder title with a
        // null id when no document is open.
        showTypedValue(name,
                       blank          ? QString()
                           : document ? document->name
                                      : tr("Untitled Document"),
                       state, document ? document->id : QUuid());
    });
}

} // namespace lumagrid
