/*
 * Chooses the screen that fills the window and presents the sheets and alerts above it. The
 * constructor sends Start, builds the views once, and then leaves two observers to follow the
 * state: one for language, banner and screen, the other for whatever is presented on top. Buttons
 * answer by sending actions, and the state that results closes the sheet or alert again.
 */
#include "ContentView.h"

#include "CompactCaptureWorkspace.h"
#include "WorkspaceLayout.h"
#include "WorkspaceRecoverySheet.h"

#include <Editor/EditorView.h>
#include <Runtape/RecordingPanelHost.h>
#include <Settings/PermissionViews.h>
#include <Settings/SettingsView.h>
#include <Stylekit/Stylekit.h>

#include <QTimer>

namespace lumagrid {

using App = AppFeature;

namespace {

// The values double as page numbers: showPage takes one, and the builder passed to Pages casts the
// number back.
enum class Screen { settings, editor, compact, regular };

// Compact mode counts only in the auto_ section, and editingDocument only in documents. Either may
// stay set while another section is on show, without any effect there.
Screen screenOf(const App::State& state)
{
    if (state.section == WorkspaceSection::settings)
        return Screen::settings;
    if (state.section == WorkspaceSection::documents && state.editingDocument)
        return Screen::editor;
    return state.section == WorkspaceSection::auto_ && state.compactCaptureMode() ? Screen::compact : Screen::regular;
}

QWidget* buildScreen(const StoreOf<App>& store, Screen screen)
{
    switch (screen) {
    case Screen::settings: return new SettingsView(store.scope<App::Settings>(&App::State::settings));
    case Screen::editor: return new EditorView(store.scope<App::Editor>(&App::State::editor));
    case Screen::compact: return new CompactCaptureWorkspace(store);
    // Leaves the switch for the regular layout below, so that every path returns a widget.
    case Screen::regular: break;
    }
    return new WorkspaceLayout(store);
}

} // namespace

ContentView::ContentView(const StoreOf<App>& store)
{
    store.send(App::Start{});

    const auto permissions = store.scope<App::Permissions>(&App::State::permissions);
    const auto recording = store.scope<App::Recording>(&App::State::recording);
    auto* banner = ui::column({new PermissionBanner(permissions), ui::divider()}, {.spacing = 0});
    auto* screens = new Pages([store](int screen) { return buildScreen(store, Screen(screen)); });
    ui::column(this, {banner, ui::fill(screens)}, {.spacing = 0});
    // The flag decides whether the recording panel's host exists at all. It is read once here, so
    // a later change has no effect.
    if (store->nativeWindowsEnabled)
        new RecordingPanelHost(recording, this);

    auto* recoverySheet = new WorkspaceRecoverySheet(this, store);
    auto* permissionsSheet = new Sheet(
        this, tr("Permissions"), [permissions] { return new PermissionsDialog(permissions); },
        permissions.sender(PermissionsFeature::Dismiss{}));
    auto* stopConfirmation = new Alert(this, tr("Do you want to stop the automation?"),
                                       {{tr("No"), recording.sender(RuntapeFeature::CancelStop{}), Alert::cancel},
                                        {tr("Yes"), recording.sender(RuntapeFeature::Finish{}), Alert::destructive}});
    auto* failure =
        new Alert(this, tr("Unable to complete action"), {{tr("OK"), store.sender(App::ClearError{}), Alert::cancel}});
    // Carries the same title as the alert above but a second answer, for an export whose folder
    // was refused.
    auto* refusedFolder =
        new Alert(this, tr("Unable to complete action"),
                  {{tr("OK"), store.sender(App::ClearError{}), Alert::cancel},
                   {tr("Choose Another Folder…"), store.sender(App::ChooseAnotherExportFolder{}), Alert::preferred}});

    store.observe(this, [=, this](const App::State& state) {
        // Without a usable language in the settings, the system's locale applies.
        const QLocale chosen = lumagrid::locale(state.settings.language).value_or(QLocale::system());
        // The observer also runs for changes that have nothing to do with language; the comparison
        // keeps those from setting the locale of the whole widget tree again.
        if (chosen != locale()) {
            QLocale::setDefault(chosen);
            setLocale(chosen);
        }
        banner->setVisible(state.permissions.showsBanner() && state.section != WorkspaceSection::settings);
        // Follows the locale change, so that a page built at this point starts out in the chosen
        // language.
        screens->showPage(screenOf(state));
    });
    // Not before the window is on screen, or a failure to load would be reported behind it.
    QTimer::singleShot(0, this, [=, this] {
        store.observeAlways(this, [=](const App::State& state) {
            recoverySheet->setPresented(state.sourceRecovery());
            permissionsSheet->setPresented(state.permissions.isPresented);
            stopConfirmation->setPresented(state.stopConfirmation());
            // One error, two alerts: refused implies that there is an error, and the plain alert
            // is held back whenever it is true, so they never show together.
            const bool refused = state.exportFolderRefused();
            failure->setMessage(localized(state.error().value_or(QString())));
            failure->setPresented(state.error().has_value() && !refused);
            refusedFolder->setMessage(localized(state.error().value_or(QString())));
            refusedFolder->setPresented(refused);
        });
    });
}

} // namespace lumagrid
