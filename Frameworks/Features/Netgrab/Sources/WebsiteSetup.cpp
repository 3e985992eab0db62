/*
 * Lays out the capture screen as a scrolling column of cards above a fixed bar of run buttons. The
 * buttons send actions to the store, and observers set what is visible and enabled from the state
 * that comes back. The address list and the default options work on scoped stores, so their edits
 * land in the same feature state that the run buttons read.
 */
#include "WebsiteSetup.h"

#include "CapturingBadge.h"
#include "RunSettingsCard.h"

#include <Linkroll/LinkrollEditor.h>
#include <Netprefs/NetprefsForm.h>
#include <Stylekit/Stylekit.h>

#include <QGridLayout>

namespace lumagrid {

using State = NetgrabFeature::State;

static QWidget* defaultOptionsCard(const StoreOf<NetprefsFeature>& store)
{
    auto* form = new NetprefsForm(store.bind(&NetprefsFeature::State::setOptions));
    store.observe(form, [=](const NetprefsFeature::State& state) { form->setValue(state.options()); });
    return new Card(tr("Default Options"), "camera",
                    {ui::note(tr("Used for every URL that has no capture options of its own.")), form});
}

static QWidget* runButtonBar(const StoreOf<NetgrabFeature>& store)
{
    auto* start =
        ui::button(tr("Start Capture"), store.sender(NetgrabFeature::StartCapture{}), WorkspaceButtonStyle(true));
    auto* stop = ui::button(tr("Stop Capture"), store.sender(NetgrabFeature::StopCapture{}), StopButtonStyle());
    auto* retry = ui::button(tr("Retry Failed"), store.sender(NetgrabFeature::RetryFailed{}));
    ui::withHelp(retry, tr("Capture every failed or cancelled URL again."));
    // Beside the run's own button, not before it: that stays in the middle when the retry comes or goes, as the
    // pointer may be on its way to it.
    auto* bar = ui::row({{new QWidget, 1},
                         start->setSymbol("play"),
                         stop->setSymbol("stop.circle"),
                         {ui::row({retry->setSymbol("arrow.clockwise"), ui::spacer()}, {.spacing = 0}), 1}},
                        {.padding = 14});
    // Start and Stop swap on websiteRunning, so exactly one of them is shown. With running set but
    // websiteRunning clear, Start stays visible but disabled, and a visible Retry is disabled too.
    // During a website run Retry stays usable as long as some row can be retried.
    store.observe(bar, [=](const State& state) {
        start->setVisible(!state.websiteRunning());
        start->setEnabled(!state.running() && state.urls.canStart());
        stop->setVisible(state.websiteRunning());
        retry->setVisible(state.hasRetryableRow());
        retry->setEnabled(!state.running() || state.websiteRunning());
    });
    return bar;
}

WebsiteSetup::WebsiteSetup(const StoreOf<NetgrabFeature>& store)
{
    auto* cards =
        ui::form({ui::heading(tr("Website Capture"), tr("Capture screenshots from multiple websites")),
                  new LinkrollEditor(store.scope<NetgrabFeature::Urls>(&State::urls)), new RunSettingsCard(store),
                  defaultOptionsCard(store.scope<NetgrabFeature::Defaults>(&State::defaults))});
    // The notice lies over the space above the heading and scrolls with it, so that it never hides a row's buttons.
    auto* badge = new CapturingBadge;
    auto* page = new QWidget;
    auto* layers = new QGridLayout(page);
    layers->setContentsMargins({});
    // takeWidget() gives up the scroll area's ownership of the cards, and the layout then parents
    // them to page. The badge shares their cell and is added later, so it lies on top.
    layers->addWidget(cards->takeWidget(), 0, 0);
    layers->addWidget(badge, 0, 0, Qt::AlignTop | Qt::AlignRight);
    cards->setWidget(page);
    // QScrollArea::setWidget() turns this property on, so it can only be cleared after that call.
    page->setAutoFillBackground(false);
    ui::column(this, {ui::fill(cards), ui::divider(), runButtonBar(store)}, {.spacing = 0});
    store.observe(this, [=](const State& state) { badge->setShown(state.websiteRunning()); });
}

} // namespace lumagrid
