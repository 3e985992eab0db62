/*
 * Builds the settings page, with the list of panes at the left and the chosen pane at the right.
 * Each pane has a builder function that creates its widgets once and then observes the store to
 * fill them from the state. The widgets' callbacks only send actions or bindings, so a change
 * takes the way through the reducer before it is drawn. Symbols and builders are looked up by the
 * number of the pane, which ties both arrays to the order of the enum.
 */
#include "SettingsView.h"

#include "PermissionRow.h"

#include <Contracts/DeletionNote.h>
#include <Storage/IdentifierList.h>
#include <Stylekit/NavigationButton.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using namespace WorkspaceTheme;
using Feature = SettingsFeature;

namespace {

QString symbol(SettingsPane pane)
{
    // One symbol for each pane, in the enum's order: permissions has the value 3 and gets the
    // lock.
    return std::array{"clock.arrow.circlepath", "square.and.arrow.up", "globe", "lock.shield",
                      "translate"}[size_t(pane)];
}

/// A callback that saves the preferences with one field changed.
template <class Value> auto saving(const StoreOf<Feature>& store, Value WorkspacePreferences::* field)
{
    // The preferences are read when the callback runs, not when it is made, so a change made in
    // between is kept. The cast turns what a control hands over into the type of the field, as
    // with the slider and the JPEG quality.
    return [store, field](auto value) {
        WorkspacePreferences preferences = store->preferences();
        preferences.*field = Value(value);
        store.send(Feature::SetPreferences{preferences});
    };
}

QString sessionsText(qint64 count)
{
    // Only 1 takes the singular, so an empty history reads "0 sessions".
    return (count == 1 ? tr("%1 session") : tr("%1 sessions")).arg(count);
}

QWidget* historyPane(const StoreOf<Feature>& store)
{
    // A menu, as a number typed digit by digit would pass through limits that delete most of the history.
    static const QList<qint64> limits{1, 5, 10, 20, 30, 50, 100, 200, 500};
    // Choosing a limit changes no preference here; the reducer decides whether it needs an answer
    // first.
    auto* limit = new WorkspaceChoice<qint64>(tr("History limit"), limits, sessionsText,
                                              [store](qint64 chosen) { store.send(Feature::SetHistoryLimit{chosen}); });
    auto* usage = ui::caption();
    auto* card = new Card(
        tr("Capture History"), symbol(SettingsPane::history),
        {ui::row({ui::fill(ui::text(tr("Keep the latest"))), ui::sized(limit, 150)}),
         ui::note(
             tr("Older capture sessions are deleted with their screenshots. Documents are never counted or deleted."))},
        usage);
    // Both buttons send the same action with a different answer. That clears the waiting limit,
    // and with it the alert goes.
    auto* confirmation =
        new Alert(card, tr("Delete older sessions?"),
                  {{tr("Cancel"), store.sender(Feature::ConfirmHistoryLimit{false}), Alert::cancel},
                   {tr("Delete"), store.sender(Feature::ConfirmHistoryLimit{true}), Alert::destructive}});

    store.observe(card, [=](const Feature::State& state) {
        // A limit of another size, as one kept from a history that outgrew a lost one, is offered as it stands.
        const qint64 kept = state.preferences().maxSessions;
        QList<qint64> offered = limits;
        // The insertion keeps the menu ascending: 37 goes before 50, the first larger limit, and
        // 900 goes to the end as none is larger.
        if (!offered.contains(kept))
            offered.insert(std::ranges::upper_bound(offered, kept) - offered.begin(), kept);
        limit->setValues(offered);
        // The values are set before, so that this one is among them. While a question is open, the
        // menu shows the limit still in force and not the one just chosen.
        limit->setValue(kept);
        usage->setText(tr("%1 now").arg(sessionsText(state.captureSessionCount())));
        if (state.unconfirmedLimit) {
            // These are the sessions by which the reducer decided to ask, so the question and the
            // deletion go by the same rule.
            const QList<CaptureSession> doomed = state.sessionsBeyond(*state.unconfirmedLimit);
            QStringList message{tr("This limit deletes %1 from the history.").arg(sessionsText(doomed.size())),
                                localized(deletionNote(state.sessions(), idsOf(doomed))), tr("That cannot be undone.")};
            // An empty note would leave two spaces in a row in the joined message.
            message.removeAll(QString());
            confirmation->setMessage(message.join(' '));
        }
        confirmation->setPresented(state.unconfirmedLimit.has_value());
    });
    return ui::form({ui::heading(tr("History"), tr("How much of your past captures is kept")), card});
}

QWidget* exportPane(const StoreOf<Feature>& store)
{
    auto* folder = ui::text({}, {.elide = Qt::ElideMiddle});
    auto* clear = ui::button(tr("Clear"), [store] {
        // The folder and automatic export are cleared in one action, so no state is saved in which
        // screenshots should be exported with nowhere to go.
        WorkspacePreferences preferences = store->preferences();
        preferences.exportPath.clear();
        preferences.autoExport = false;
        store.send(Feature::SetPreferences{preferences});
    });
    auto* automatic = new WorkspaceSwitch(tr("Export every screenshot as it is taken"),
                                          saving(store, &WorkspacePreferences::autoExport));
    auto* jpeg =
        new WorkspaceSwitch(tr("Save as JPEG instead of PNG"), saving(store, &WorkspacePreferences::autoExportJPEG));
    auto* slider = new Slider(tr("JPEG quality"), 1, 100, 1, saving(store, &WorkspacePreferences::jpegQuality));
    auto* percent = ui::sized(ui::text({}, {.alignment = Qt::AlignRight}), 26);
    auto* quality = ui::row({ui::text(tr("JPEG quality")), ui::spacer(), ui::sized(slider, 220), percent});
    auto* hint = ui::note();

    auto* pane = ui::form({
        ui::heading(tr("Export"), tr("Where your files go")),
        new Card(tr("Export Folder"), "folder",
                 {ui::row({ui::fill(folder), clear,
                           ui::button(tr("Choose Folder…"), store.sender(Feature::ChooseExportFolder{}))}),
                  ui::note(tr("Without a folder, each export asks where to save."))}),
        new Card(tr("Automatic Export"), symbol(SettingsPane::export_),
                 {automatic, hint, ui::divider(), jpeg, quality}),
    });
    // All controls are filled from here, so a folder picked through the button appears once it is
    // in the preferences.
    store.observe(pane, [=](const Feature::State& state) {
        const WorkspacePreferences& preferences = state.preferences();
        const bool hasFolder = !preferences.exportPath.isEmpty();
        folder->setText(hasFolder ? preferences.exportPath : tr("No folder chosen"));
        folder->setColor(hasFolder ? ink : muted);
        clear->setVisible(hasFolder);
        automatic->setValue(preferences.autoExport);
        // Without a folder automatic export cannot be switched on, but if it is on already it can
        // still be switched off.
        automatic->setEnabled(hasFolder || preferences.autoExport);
        hint->setText(
            hasFolder ? tr("Auto Capture and Website Capture write a copy of each screenshot into the export folder.")
                      : tr("Choose an export folder to use this."));
        jpeg->setValue(preferences.autoExportJPEG);
        slider->setValue(double(preferences.jpegQuality));
        percent->setText(QString::number(preferences.jpegQuality));
        // With PNG the quality is only disabled; its value stays and is there again when JPEG is
        // switched back on.
        quality->setEnabled(preferences.autoExportJPEG);
    });
    return pane;
}

QWidget* websitesPane(const StoreOf<Feature>& store)
{
    auto* lists = ui::note();
    auto* card = new Card(tr("Ad and Tracker Blocking"), symbol(SettingsPane::websites),
                          {ui::note(tr("\"Block ads\" and \"Block trackers\" in Website Capture refuse what these "
                                       "lists name, and hide the places on the page that were kept for it.")),
                           lists});
    store.observe(card, [=](const Feature::State& state) {
        // The builder starts no reading itself. Choosing this pane makes the reducer do that, and
        // until the answer is in the state the placeholder stands.
        lists->setText(state.blockLists ? *state.blockLists : tr("Reading the lists…"));
    });
    return ui::form({ui::heading(tr("Websites"), tr("What web pages are captured without")), card});
}

QWidget* permissionsPane(const StoreOf<Feature>& store)
{
    auto* screen = new PermissionRow(Permission::screenRecording);
    auto* accessibility = new PermissionRow(Permission::accessibility);
    auto* advice = ui::note();
    // Where the desktop asks before it shares the screen, it may keep the answer, which can be forgotten.
    auto* remembered = ui::note();
    auto* forget = ui::button(tr("Forget Screen Sharing"), store.sender(Feature::ForgetSharing{}));
    auto* sharing = ui::row({ui::fill(remembered), forget});
    auto* card = new Card(tr("This Session"), symbol(SettingsPane::permissions),
                          {screen, ui::divider(), accessibility, ui::divider(), sharing, advice});
    // Each change of a bound field while this pane is chosen makes the reducer ask the desktop
    // anew, and both rows then get the same fresh set.
    store.observe(card, [=](const Feature::State& state) {
        screen->setValue(state.missing);
        accessibility->setValue(state.missing);
        // Where the desktop has no note on sharing, the row goes together with its button. With a
        // note but no kept answer, the row stays and the button is disabled.
        sharing->setVisible(state.sharingNote.has_value());
        remembered->setText(state.sharingNote.value_or(QString()));
        forget->setEnabled(state.remembersSharing);
        advice->setText(state.permissionsAdvice.value_or(QString()));
        advice->setVisible(state.permissionsAdvice.has_value());
    });
    return ui::form({ui::heading(tr("Permissions"), tr("What this desktop lets Lumagrid do")), card});
}

QWidget* languagePane(const StoreOf<Feature>& store)
{
    auto* language = new WorkspaceChoice<AppLanguage>(
        tr("Interface language"), [store](AppLanguage chosen) { store.send(Feature::SetLanguage{chosen}); });
    auto* card = new Card(
        tr("Language and Formats"), symbol(SettingsPane::language),
        {ui::row({ui::fill(ui::text(tr("Interface language"))), ui::sized(language, 150)}),
         ui::note(tr("Lumagrid speaks English. With System, dates and numbers follow your desktop's formats."))});
    // The state takes a new language only after it has been saved, so the menu does not show one
    // that would be lost.
    store.observe(card, [=](const Feature::State& state) { language->setValue(state.language); });
    return ui::form({ui::heading(tr("Language"), tr("How dates and numbers are written")), card});
}

} // namespace

SettingsView::SettingsView(const StoreOf<Feature>& store)
{
    // Closing changes nothing in this feature's state; the action is there for the parent to act
    // on.
    auto* back =
        ui::iconButton("arrow.left", tr("Close Settings"), store.sender(Feature::Close{}), IconButtonStyle(28));
    std::vector<ui::Item> rows{
        ui::sized(ui::row({back, ui::fill(ui::text(tr("Settings"), {.size = 16, .weight = QFont::Bold}))},
                          {.spacing = 4, .padding = {3, 0}}),
                  0, 58)};
    for (const SettingsPane pane : allCases<SettingsPane>()) {
        // The pane is set through a binding, and the reducer's overload for bindings is what reads
        // the desktop or the block lists for the pane just chosen.
        auto* row = new NavigationButton(localized(rawValue(pane)), symbol(pane),
                                         [=] { store.bind (&Feature::State::pane)(pane); });
        rows.emplace_back(row);
        // Each row compares the state with its own pane, so choosing one also deselects the one
        // before.
        store.observe(row, [=](const Feature::State& state) { row->setSelected(state.pane == pane); });
    }
    rows.push_back(ui::spacer());

    auto* panes = new Pages([store](int pane) {
        // A new pane needs its builder at the place of its enum value. All builders share one
        // signature, from which the array gets its element type.
        return std::array{historyPane, exportPane, websitesPane, permissionsPane, languagePane}[size_t(pane)](store);
    });
    ui::row(this,
            {ui::sized(ui::column(rows, {.spacing = 2, .padding = {7, 0}, .box = {sidebar}}), 180),
             ui::divider(Qt::Vertical), ui::fill(panes)},
            {.spacing = 0});
    store.observe(this, [panes](const Feature::State& state) { panes->showPage(state.pane); });
}

} // namespace lumagrid
