/*
 * Lays out the short capture setup on the left and its results on the right, both as scopes of the
 * root store. The header's controls send navigation and mode changes, while showing and hiding the
 * results goes through a binding to resultsVisible.
 */
#include "CompactCaptureWorkspace.h"

#include <Rewindlog/ResultsView.h>
#include <Stylekit/Stylekit.h>
#include <Tickshutter/CompactCaptureSetup.h>

namespace lumagrid {

using App = AppFeature;

CompactCaptureWorkspace::CompactCaptureWorkspace(const StoreOf<App>& store)
{
    auto* sections = ui::iconButton("sidebar.left", tr("Sections"), nullptr, IconButtonStyle(25));
    sections->setMenu(
        [store](QMenu& menu) {
            for (const WorkspaceSection section : allCases<WorkspaceSection>())
                ui::addItem(menu, localized(rawValue(section)), store.sender(App::Navigate{section}));
        },
        false);
    auto* advanced =
        ui::button(tr("Advanced Setup"), store.sender(App::CompactMode{false}), CompactBorderedButtonStyle());
    auto* setup = ui::column({ui::row({sections, ui::spacer(), advanced}, {.padding = 10}),
                              ui::fill(new CompactCaptureSetup(store.scope<App::AutoCapture>(&App::State::auto_)))},
                             {.spacing = 0});

    // The results view's close callback and the button below write the same flag, which the
    // observer at the end turns into visibility.
    auto* results = new ResultsView(store.scope<App::History>(&App::State::history),
                                    [store] { store.bind (&App::State::resultsVisible)(false); });
    auto* showResults = ui::button(
        tr("Show Screenshots"), [store] { store.bind (&App::State::resultsVisible)(true); }, PlainButtonStyle());
    // With the symbol of the toolbar's results toggle, so that the empty half reads as something to press.
    showResults->setSymbol("sidebar.right");

    // The shares of the width hold whatever the columns would like.
    for (QWidget* column : QWidgetList{setup, results, showResults})
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The results and the button have the same share because one of them is hidden at any time.
    // The split therefore stays at 46 to 54: of 1000 pixels, about 460 go to the setup, whether
    // the results show or not.
    ui::row(this, {{setup, 46}, ui::divider(Qt::Vertical), {results, 54}, {showResults, 54}}, {.spacing = 0});

    store.observe(this, [=](const App::State& state) {
        results->setVisible(state.resultsVisible);
        showResults->setVisible(!state.resultsVisible);
    });
}

} // namespace lumagrid
