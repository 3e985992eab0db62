/*
 * Switches the column between two pages, keyed by a bool: true is the options of a website
 * address, false the results.
 */
#include "WorkspaceResultsPanel.h"

#include <Netprefs/NetprefsPanel.h>
#include <Rewindlog/ResultsView.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using App = AppFeature;

static QWidget* optionsPanel(const StoreOf<App>& store)
{
    const auto website = store.scope<App::Website>(&App::State::website);
    return new NetprefsPanel(website.scope<NetgrabFeature::Options>(&NetgrabFeature::State::options),
                             website.sender(NetgrabFeature::CloseOptions{}));
}

static QWidget* results(const StoreOf<App>& store)
{
    // With `false` bound in front, the view gets a callback that hides the panel.
    return new ResultsView(store.scope<App::History>(&App::State::history),
                           std::bind_front(store.bind(&App::State::resultsVisible), false));
}

WorkspaceResultsPanel::WorkspaceResultsPanel(const StoreOf<App>& store)
{
    auto* pages = new Pages([store](bool showsOptions) { return showsOptions ? optionsPanel(store) : results(store); });
    ui::column(this, {pages});
    store.observe(this, [pages](const App::State& state) {
        // A chosen address counts only in the website section; elsewhere the results stay, even if
        // the address is still set.
        pages->showPage(state.section == WorkspaceSection::website && state.website.options.url);
    });
}

} // namespace lumagrid
