/*
 * Builds the small setup screen from the shared controls and adds a line with status, frame count
 * and progress. Before a run it shows the start button, and during one the pause and stop buttons,
 * which send actions to the feature. The observers derive all of this from the state, except for
 * export news, whose short life is kept by a timer beside the store.
 */
#include "CompactCaptureSetup.h"

#include "SetupControls.h"

#include <Feedpicker/SourceChooser.h>

#include <QTimer>

namespace lumagrid {

using Feature = TickshutterFeature;
using State = Feature::State;

/// How long the line says how an export ended, before it gives way again to what it said before.
static constexpr int exportNewsMilliseconds = 8000;

// This tests the status before localized() is applied to it, so the words here must match those
// the status is written with, not their translation.
static bool isExportNews(const QString& status)
{
    return status.startsWith("Exported ") || status == "Export cancelled";
}

static QWidget* frameCounter(const StoreOf<Feature>& store)
{
    // The end of a status that a failure wrote says why the run stopped.
    auto* status = ui::text({}, {.size = 11, .color = WorkspaceTheme::muted, .elide = Qt::ElideMiddle});
    auto* frames = ui::text({}, {.size = 11, .weight = QFont::DemiBold, .elide = Qt::ElideNone});
    auto* progress = new ThinProgressBar;
    progress->setAccessibleName(tr("Capture progress"));
    auto* counter =
        ui::column({ui::row({ui::fill(status), frames}), progress}, {.spacing = 6, .padding = {22, 12, 22, 0}});
    auto* news = new QTimer(counter);
    news->setObjectName("Export news");
    news->setSingleShot(true);
    news->setInterval(exportNewsMilliseconds);
    // The timer and the observer hold copies of these pointers and so see the same two strings.
    // The default status in before gives the line something to return to when the first status
    // seen is already export news.
    const auto shown = std::make_shared<QString>(), before = std::make_shared<QString>(WorkspaceSnapshot().run.status);
    QObject::connect(news, &QTimer::timeout, status, [=] { status->setText(localized(*before)); });
    store.observe(counter, [=](const State& state) {
        const qsizetype taken = state.current() ? state.current()->frames.size() : 0;
        const bool counting = state.running() && !state.isActionRun() && !state.websiteRunning();
        // The timer starts when the status itself changes; starting it at other state changes
        // would keep the news up for longer.
        if (std::exchange(*shown, state.status()) != state.status()) {
            if (isExportNews(*shown))
                news->start();
            else
                *before = *shown;
        }
        // If status A gives way to export news, the news shows for 8 seconds, the timer puts A
        // back, and later state changes keep A since the timer has stopped. A status B that
        // arrives meanwhile shows at once and becomes before, so the timeout leaves B standing.
        status->setText(localized(isExportNews(*shown) && !news->isActive() ? *before : *shown));
        frames->setText(tr("Frames: %1").arg(taken));
        // With 30 frames of 120 the bar stands at 0.25. The lower bound of 1 keeps a count of zero
        // from dividing by zero.
        progress->setFraction(counting ? double(taken) / double(std::max<qint64>(state.tickshutter().count, 1)) : 0);
    });
    return counter;
}

CompactCaptureSetup::CompactCaptureSetup(const StoreOf<Feature>& store)
{
    auto* capture = new Card(tr("Auto Capture"), "stopwatch",
                             {ui::pair(SetupControls::count(store), SetupControls::interval(store, tr("Wait"))),
                              SetupControls::key(store), SetupControls::exportFolder(store)});
    auto* settings = ui::column({SetupControls::sourceCard(store), capture, ui::spacer()},
                                {.spacing = 12, .padding = {14, 0, 14, 12}});

    auto* start = SetupControls::start(store);
    auto* pause = ui::sized(ui::button(store.sender(Feature::Pause{})), 140);
    auto* stop = ui::button(tr("Stop capture"), store.sender(Feature::RequestStop{}), StopButtonStyle());
    auto* controls = ui::row({ui::spacer(), pause, stop->setSymbol("stop.circle"), ui::spacer()}, {.padding = 14});
    ui::column(this, {ui::fill(ui::scroll(settings)), ui::divider(), frameCounter(store), start, controls},
               {.spacing = 0});
    new SourceChooser(this, store.scope<Feature::Sources>(&State::sources));

    store.observe(this, [=](const State& state) {
        settings->setEnabled(!state.running());
        start->setVisible(!state.running());
        controls->setVisible(state.running());
        pause->setEnabled(!state.sourceRecovery());
        pause->setText(state.paused() ? tr("Resume capture") : tr("Pause capture"));
        pause->setSymbol(state.paused() ? "play" : "pause");
    });
}

} // namespace lumagrid
