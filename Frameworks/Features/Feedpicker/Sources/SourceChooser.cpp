/*
 * Builds the sheet for choosing a source and ties it to the feature's state. The sheet is
 * presented while isChoosing() holds, so its buttons only send Start or Cancel and leave the
 * closing to the reducer. One observer sets which controls are visible and enabled from each new
 * state, and the controls send changes back through the store. Apart from this, the screen
 * underneath has the sources refreshed whenever it is shown.
 */
#include "SourceChooser.h"

#include "SourceList.h"

#include <Desktop/Desktop.h>
#include <Stylekit/Stylekit.h>

#include <QTimer>

namespace lumagrid {

using Feature = FeedpickerFeature;

// For a click run, confirming with an area leads on to drawing it, so the button says that instead
// of promising a start.
static QString confirmTitle(const Feature::State& state)
{
    if (!state.clicktrail)
        return tr("Use This Source");
    return state.source().source == SourceKind::area ? tr("Draw Area…") : tr("Start Action Capture");
}

static QWidget* header(const StoreOf<Feature>& store)
{
    // Read once while the content is built. That is enough, as only a click run's texts depend on
    // the kind, and its segments for changing the kind are hidden.
    const QString kind = store->source().source;
    if (!store->clicktrail)
        return sourceListHeader(store, tr("Choose a source"), tr("Lumagrid's own windows never appear in a capture."));
    if (kind == SourceKind::window)
        return sourceListHeader(store, tr("Choose a window"), tr("Every step shows this window."));
    return sourceListHeader(store, tr("Choose a display"),
                            kind == SourceKind::area ? tr("You will draw the area on this display.")
                                                     : tr("Every step shows this whole display."));
}

static QWidget* content(const StoreOf<Feature>& store)
{
    // What opening a tile does. If the choice is complete it confirms; otherwise it asks for an
    // area, as when a display is opened under "Area" with nothing drawn on it yet.
    const auto open = [store] {
        store.send(store->canContinue() ? Feature::Action(Feature::Delegate::Start{}) : Feature::ChooseArea{});
    };
    auto* kinds = new WorkspaceSegments({SourceKind::screen, SourceKind::window, SourceKind::area},
                                        store.bind(&Feature::State::setKind));
    auto* displays = new SourceList(store, SourceList::Content::displays, open);
    auto* windows = new SourceList(store, SourceList::Content::windows, open);
    auto* autofocus = new WorkspaceCheckbox(tr("Bring the window to the front automatically"),
                                            store.bind(&Feature::State::setAutofocus));
    // Where the desktop lets no program bring another's window forward, and shows the windows in its own dialog.
    const bool chosenInDialog = dependency<Desktop>().choosesWindows();
    auto* chooseWindow = ui::button(tr("Choose Window…"), store.sender(Feature::ChooseWindow{}))->setSymbol("window");
    auto* areaSize = ui::caption();
    auto* draw = ui::button(tr("Draw Area…"), store.sender(Feature::ChooseArea{}))->setSymbol("crop");
    auto* area = ui::row({draw, areaSize});
    auto* confirm =
        ui::button(confirmTitle(store.state()), store.sender(Feature::Delegate::Start{}), WorkspaceButtonStyle(true));
    confirm->setDefault(true);

    auto* footer = ui::row({autofocus, chooseWindow, area, ui::spacer(),
                            ui::button(tr("Cancel"), store.sender(Feature::Delegate::Cancel{})), confirm});
    auto* view = ui::column({header(store), kinds, ui::fill(displays), ui::fill(windows), footer},
                            {.spacing = 14, .padding = 20});
    // Both lists exist throughout and are merely shown or hidden, so switching the kind rebuilds
    // nothing.
    store.observe(view, [=](const Feature::State& state) {
        const CaptureSourceState source = state.source();
        kinds->setVisible(!state.clicktrail);
        kinds->setValue(source.source);
        // An area is chosen by way of its display, so the displays show for both the screen and
        // the area kinds.
        displays->setVisible(source.source != SourceKind::window);
        windows->setVisible(source.source == SourceKind::window);
        autofocus->setVisible(source.source == SourceKind::window && !chosenInDialog);
        chooseWindow->setVisible(source.source == SourceKind::window && chosenInDialog);
        autofocus->setValue(source.autofocus);
        // Hidden for a click run, whose area is drawn only after confirming.
        area->setVisible(source.source == SourceKind::area && !state.clicktrail);
        draw->setEnabled(state.display());
        areaSize->setText(state.hasArea() ? state.areaSize() : tr("No area on this display yet"));
        confirm->setEnabled(state.canContinue());
    });
    (store->source().source == SourceKind::window ? windows : displays)->setFocus();
    return ui::sized(view, 640, 490);
}

SourceChooser::SourceChooser(QWidget* screen, const StoreOf<Feature>& store)
    : Sheet(
          screen, tr("Capture Source"), [store] { return content(store); }, store.sender(Feature::Delegate::Cancel{})),
      m_refresh(store.sender(Feature::Refresh{}))
{
    // Watches the screen rather than the sheet, so the lists are fetched even if the chooser is
    // never opened.
    screen->installEventFilter(this);
    store.observe(screen, [this](const Feature::State& state) { setPresented(state.isChoosing()); });
}

bool SourceChooser::eventFilter(QObject*, QEvent* event)
{
    // The refresh waits for the next turn of the event loop, when the show event has been dealt
    // with. With `this` as context the call is dropped if the chooser is destroyed before.
    if (event->type() == QEvent::Show)
        QTimer::singleShot(0, this, m_refresh);
    // The event is only observed; true would keep it from the screen.
    return false;
}

} // namespace lumagrid
