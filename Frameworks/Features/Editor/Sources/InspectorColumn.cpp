/*
 * Builds the column once, with both inspectors stacked in one scrolling area, and lets the store's
 * inspector value drive everything: a click on a tab writes it, and the observer then shows one
 * inspector and hides the other.
 */
#include "InspectorColumn.h"

#include "AnnotationInspector.h"
#include "PageInspector.h"

#include <Stylekit/Stylekit.h>

namespace lumagrid {

InspectorColumn::InspectorColumn(const StoreOf<EditorFeature>& store, std::shared_ptr<PagePicture> picture)
{
    using State = EditorFeature::State;
    auto* collapse = ui::iconButton("chevron.right.2", tr("Collapse Inspector"),
                                    [=] { store.bind (&State::inspectorVisible)(false); });
    auto* tabs =
        new WorkspaceSegments({EditorFeature::pageTab, EditorFeature::objectTab}, store.bind(&State::inspector));
    auto* page = new PageInspector(store);
    auto* object = new AnnotationInspector(store, std::move(picture));
    ui::column(this,
               {ui::row({collapse, ui::fill(tabs)}, {.spacing = 10, .padding = 10}), ui::divider(),
                ui::fill(ui::scroll(ui::column({page, object, ui::spacer()}, {.spacing = 0, .padding = 16})))},
               {.spacing = 0});

    store.observe(this, [=](const State& state) {
        tabs->setValue(state.inspector);
        // Tested against objectTab alone, so that a value other than the two tabs falls back to
        // the page and exactly one inspector shows.
        page->setVisible(state.inspector != EditorFeature::objectTab);
        object->setVisible(state.inspector == EditorFeature::objectTab);
    });
}

} // namespace lumagrid
