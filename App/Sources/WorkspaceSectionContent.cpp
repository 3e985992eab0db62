#include "WorkspaceSectionContent.h"

#include <Rewindlog/HistoryView.h>
#include <Stylekit/Layout.h>
#include <Tools/ToolsView.h>

namespace lumagrid {

using App = AppFeature;

static QWidget* buildSection(const StoreOf<App>& store, WorkspaceSection section)
{
    switch (section) {
    case WorkspaceSection::history: return new HistoryView(store.scope<App::History>(&App::State::history));
    case WorkspaceSection::tools: return new ToolsView(store.scope<App::Tools>(&App::State::tools));
    default: return new QWidget;
    }
}

WorkspaceSectionContent::WorkspaceSectionContent(const StoreOf<App>& store)
{
    auto* sections = new Pages([store](int section) { return buildSection(store, WorkspaceSection(section)); });
    ui::column(this, {sections});
    store.observe(this, [sections](const App::State& state) { sections->showPage(state.section); });
}

} // namespace lumagrid
