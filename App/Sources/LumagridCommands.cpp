/*
 * Builds the menus once and binds their items to store actions, apart from Quit, which calls the
 * function passed in. An observer then keeps the capture items and New Session in step with the
 * run, so that a shortcut is dead while its action makes no sense.
 */
#include "LumagridCommands.h"

#include <Storage/Text.h>
#include <Stylekit/Stylekit.h>

namespace lumagrid {

using App = AppFeature;

// Translates the stored modifiers and key into Qt's terms. The key "k" with command and shift
// gives Ctrl+Shift+K.
QKeySequence captureNowShortcut(const ClicktrailShortcut& shortcut)
{
    // Catches an empty key as well, which also keeps front() below from reading an empty string.
    if (graphemeCount(shortcut.key) != 1)
        return {};
    Qt::KeyboardModifiers modifiers;
    // The stored command flag becomes Ctrl, and the stored control flag becomes Meta; the two are
    // not to be matched by name.
    modifiers.setFlag(Qt::ControlModifier, shortcut.modifiers & ModifierFlag::command);
    modifiers.setFlag(Qt::ShiftModifier, shortcut.modifiers & ModifierFlag::shift);
    modifiers.setFlag(Qt::AltModifier, shortcut.modifiers & ModifierFlag::option);
    modifiers.setFlag(Qt::MetaModifier, shortcut.modifiers & ModifierFlag::control);
    // Qt's key codes for letters are those of the capitals, so "k" must become K (0x4B) before the
    // cast.
    return QKeyCombination(modifiers, Qt::Key(shortcut.key.front().toUpper().unicode()));
}

LumagridCommands::LumagridCommands(const StoreOf<App>& store, std::function<void()> quit)
{
    const auto add = [&](QMenu* menu, const QString& title, const QString& keys, App::Action action) {
        QAction* item = ui::addItem(*menu, title, store.sender(std::move(action)));
        item->setShortcut(keys);
        return item;
    };
    const auto addSection = [&](QMenu* menu, const QString& title, WorkspaceSection section) {
        // A section without a key gets an empty string, and so an item without a shortcut.
        const auto key = shortcut(section);
        add(menu, title, key ? QString("Ctrl+") + *key : QString(), App::Navigate{section});
    };

    QMenu* file = addMenu(tr("&File"));
    QAction* newSession = add(file, tr("New Session"), "Ctrl+N", App::NewSession{});
    file->addSeparator();
    addSection(file, tr("Settings…"), WorkspaceSection::settings);
    file->addSeparator();
    ui::addItem(*file, tr("Quit"), std::move(quit))->setShortcut({"Ctrl+Q"});

    QMenu* view = addMenu(tr("&View"));
    add(view, tr("Toggle Sidebar"), "Ctrl+B", App::ToggleSidebar{});
    view->addSeparator();
    for (const WorkspaceSection section : allCases<WorkspaceSection>())
        if (section != WorkspaceSection::settings)
            addSection(view, localized(rawValue(section)), section);

    QMenu* capture = addMenu(tr("&Capture"));
    QAction* start =
        add(capture, tr("Start Auto Capture"), "Ctrl+Shift+R", App::AutoCapture{TickshutterFeature::StartCapture{}});
    QAction* captureNow = add(capture, tr("Capture Now"), {}, App::Recording{RuntapeFeature::CaptureNow{}});
    QAction* finish = add(capture, tr("Finish Capture"), "Ctrl+.", App::Recording{RuntapeFeature::Finish{}});

    store.observeAlways(this, [=](const App::State& state) {
        // The store makes no session during a run.
        newSession->setEnabled(!state.running());
        start->setEnabled(!state.running());
        // Read from the state again each time, so that a shortcut changed in the settings works
        // without rebuilding the menu.
        captureNow->setShortcut(captureNowShortcut(state.clicktrail().shortcut));
        // A paused run takes no steps, nor one that waits for another source, as on the recording panel.
        captureNow->setEnabled(state.isActionRun() && !state.paused() && !state.sourceRecovery());
        finish->setEnabled(state.running());
    });
}

} // namespace lumagrid
