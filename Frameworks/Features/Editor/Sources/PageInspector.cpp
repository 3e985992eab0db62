/*
 * Builds the page tab and keeps it in step with the selected page. The controls do not change the
 * page themselves: they send actions, and two observers write the resulting state back, one for
 * the title and description and one for the framing section. Both read the page from the state
 * each time, so the same widgets serve whichever page is selected.
 */
#include "PageInspector.h"

#include "FramingLevelStepper.h"
#include "TypedValue.h"

namespace lumagrid {

using namespace WorkspaceTheme;
using State = EditorFeature::State;

static QWidget* framingSection(const StoreOf<EditorFeature>& store)
{
    auto* framed =
        new WorkspaceSwitch(tr("Framing"), [=](bool on) { store.send(EditorFeature::SetFraming{on}); }, false);
    auto* heading = ui::column({ui::text(tr("Framing"), {.weight = QFont::Medium}),
                                ui::text(tr("Focus on the action area"), {.size = 10, .color = muted})},
                               {.spacing = 3});
    auto* summary = ui::text({}, {.size = 11, .weight = QFont::Medium});
    // The stepper reports a level, but the action takes a difference, so a page at level 1 asked
    // for 2 sends 1. The page is read on the click, and one without stored framing has no level to
    // count from.
    auto* stepper = new FramingLevelStepper([=](FramingLevel level) {
        if (const CaptureFrame* page = store->frame(); page && page->framing)
            store.send(EditorFeature::StepFramingLevel{int(level) - int(page->framing->level)});
    });
    auto* box = ui::row({ui::fill(ui::column({ui::caption(tr("Framing")), summary}, {.spacing = 2})), stepper},
                        {.spacing = 2, .padding = 12, .box = {.border = border, .radius = 6}});
    auto* adjust =
        ui::button(tr("Adjust framing…"), store.sender(EditorFeature::BeginFraming{}), {.wide = true, .leading = true});
    ButtonStyle quiet = PlainButtonStyle(11, muted);
    quiet.padding = 12;
    auto* showFull = ui::button(tr("Show full image"), store.sender(EditorFeature::ShowFullImage{}), quiet);
    auto* reset = ui::button(tr("Reset to action"), store.sender(EditorFeature::ResetToAction{}), quiet);
    auto* section =
        ui::column({ui::row({ui::fill(heading), framed}, {.padding = {0, 0, 0, 6}}), box, adjust->setSymbol("crop"),
                    showFull->setSymbol("arrow.counterclockwise"), reset->setSymbol("scope")});

    store.observe(section, [=](const State& state) {
        const CaptureFrame* page = state.frame();
        if (!page)
            return;
        const PageFraming framing = page->framing.value_or(PageFraming());
        const bool focused = framing.mode == PageFraming::Mode::focus;
        // Set from the page and not from the click: on a page with no action to focus on,
        // switching it on opens the framing editor, and the page stays unframed until a region is
        // applied.
        framed->setValue(page->isFramed());
        box->setVisible(page->isFramed());
        summary->setText(localized(framing.summary()));
        stepper->setVisible(focused);
        stepper->setValue(framing.level);
        showFull->setVisible(page->isFramed());
        // Offered only where there is an action to return to and the page is not focused on it
        // already.
        reset->setVisible(page->focusPoint() && !focused);
    });
    return section;
}

PageInspector::PageInspector(const StoreOf<EditorFeature>& store)
{
    using Edit = EditorFeature::Edit;
    auto* hint = ui::note(tr("Add a page to edit its details."));
    auto* title = new TextField(
        tr("Page title"), [=](QString text) { store.send(Edit{FrameChange::Title{text}, true}); }, tr("Page title"));
    auto* note = new TextArea(
        tr("Description"), [=](QString text) { store.send(Edit{FrameChange::Note{text}, true}); },
        tr("Explain what happens in this page..."));
    auto* details =
        ui::column({ui::caption(tr("Title")), title, ui::gap(10), ui::caption(tr("Description")),
                    ui::sized(note, 0, 128), ui::gap(10), ui::divider(), ui::gap(10), framingSection(store)});
    ui::column(this, {hint, details});

    store.observe(this, [=](const State& state) {
        const CaptureFrame* page = state.frame();
        hint->setVisible(!page);
        details->setVisible(page);
        if (page) {
            // The page's id marks whose text the field holds, so that a newly selected page
            // replaces it even while the field has the focus.
            showTypedValue(title, page->title, state, page->id);
            showTypedValue(note, page->note, state, page->id);
        }
    });
}

} // namespace lumagrid
