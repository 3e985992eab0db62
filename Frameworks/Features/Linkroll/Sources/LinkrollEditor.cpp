#include "LinkrollEditor.h"

#include "URLRowList.h"

namespace lumagrid {

using namespace WorkspaceTheme;
using State = LinkrollFeature::State;

static std::function<void()> bulkSetter(const StoreOf<LinkrollFeature>& store, bool shown)
{
    return std::bind_front(store.bind(&State::bulk), shown);
}

static QWidget* bulkInsertForm(const StoreOf<LinkrollFeature>& store)
{
    auto* input = ui::sized(new TextArea(tr("URLs to insert"), store.bind(&State::input)), 0, 220);
    input->setFont(monospacedFont(12));
    auto* form = ui::column({ui::text(tr("Bulk insert URLs"), {.size = 14, .weight = QFont::DemiBold}),
                             ui::caption(tr("Paste one URL per line.")), input,
                             ui::row({ui::button(tr("Cancel"), bulkSetter(store, false)), ui::spacer(),
                                      ui::button(tr("Insert URLs"), store.sender(LinkrollFeature::InsertURLs{}),
                                                 WorkspaceButtonStyle(true))})},
                            {.spacing = 16, .padding = 24});
    input->setFocus();
    store.observe(form, [=](const State& state) { input->setValue(state.input); });
    return ui::sized(form, 500);
}

LinkrollEditor::LinkrollEditor(const StoreOf<LinkrollFeature>& store)
{
    const ButtonStyle compact = CompactBorderedButtonStyle();
    auto* header = ui::row(
        {ui::text(tr("URLs to capture"), {.size = 11, .weight = QFont::Medium}), ui::spacer(),
         ui::button(tr("Samples"), store.sender(LinkrollFeature::LoadSamples{}), compact)->setSymbol("sparkles"),
         ui::button(tr("Bulk insert"), bulkSetter(store, true), compact)->setSymbol("text.alignleft"),
         ui::button(tr("Clear all"), store.sender(LinkrollFeature::Clear{}), PlainButtonStyle(11))->setSymbol("xmark")},
        {.spacing = 6});
    auto* addRow = ui::button(tr("Row"), store.sender(LinkrollFeature::AddRow{}), compact)->setSymbol("plus");
    auto* list = ui::column({header, new URLRowList(store), ui::row({addRow, ui::spacer()}, {.padding = {20, 0}})},
                            {.spacing = 10});
    auto* note = ui::note(
        tr("Enter website URLs to capture screenshots, one per line. Each page will be captured individually."));
    ui::column(this, {new Card(tr("Website URLs"), "globe", {note, list})});
    auto* sheet =
        new Sheet(this, tr("Bulk insert URLs"), std::bind_front(bulkInsertForm, store), bulkSetter(store, false));

    store.observe(this, [=](const State& state) {
        header->setEnabled(!state.running());
        addRow->setEnabled(!state.running());
        sheet->setPresented(state.bulk);
    });
}

} // namespace lumagrid
