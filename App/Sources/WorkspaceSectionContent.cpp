/*
 * Maps the section in the state to its screen. The observer hands the section to `Pages`, whose
 * callback gets it back as a number and builds the widget with a store scoped to that feature's
 * part of the state.
 */
#include "WorkspaceSectionContent.h"

#include <Clicktrail/ClicktrailView.h>
#include <Documents/DocumentsLibrary.h>
#include <Netgrab/WebsiteSetup.h>
#include <Rewindlog/HistoryView.h>
#include <Stylekit/Layout.h>
#include <Tickshutter/CaptureSetup.h>
#include <Tools/ToolsView.h>

namespace lumagrid {

using App = AppFeature;

static QWidget* buildSection(const StoreOf<App>& store, WorkspaceSection section)
{
    switch (section) {
    case WorkspaceSection::auto_: return new CaptureSetup(store.scope<App::AutoCapture>(&App::State::auto_));
    case WorkspaceSection::website: return new WebsiteSetup(store.scope<App::Website>(&App::State::website));
    case WorkspaceSection::action: return new ClicktrailView(store.scope<App::ActionCapture>(&App::State::action));
    case WorkspaceSection::documents: return new DocumentsLibrary(store.scope<App::Documents>(&App::State::documents));
    case WorkspaceSection::history: return new HistoryView(store.scope<App::History>(&App::State::history));
    case WorkspaceSection::tools: return new ToolsView(store.scope<App::Tools>(&App::State::tools));
    // Settings is the one section without a case and gets an empty widget; a section added to the
    // enum lands here too until it has a case.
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
