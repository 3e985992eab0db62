/*
 * Fills the data folder with a long history, then drives one store and its window through the
 * actions a person would take in it. The steps share that store, so their order matters: the long
 * session is selected before its frames are scrolled, and the preview is opened before it is
 * stepped through. Each step reports its longest stall beside the time Qt needs to decode one
 * frame. Peak memory is read last, after all the steps.
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Shell/MainWindow.h>
#include <Statehold/WorkspaceClient.h>
#include <Storage/Files.h>
#include <Storage/Json.h>
#include <Stylekit/Fields.h>
#include <Stylekit/ItemView.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace lumagrid::bench {

namespace {

using App = AppFeature;
using History = RewindlogFeature;

/// Leaves 500 sessions in the data folder, the second of them with 10,000 frames, and answers that one.
CaptureSession storeLongHistory()
{
    const QString root = userDataFolder() + "/Lumagrid";
    const CaptureSession large = sampleSession(root, 10'000);
    QList<CaptureSession> sessions;
    for (int number = 0; number < 500; ++number) {
        CaptureSession session = number == 1 ? large : CaptureSession{.name = QString("Session %1").arg(number)};
        // Sessions lie five hours apart with number 0 the newest, so number 499 is about 104 days
        // old.
        session.createdAt = Date::now() + -5.0 * 3600 * number;
        // The growing size serves as the offset, so session 3 takes frames 15 to 19 of the long
        // one, and session 499 ends at frame 2,499, well within the 10,000. Session 1 already has
        // its frames and skips the loop.
        while (session.frames.size() < 5)
            session.frames.append({.filename = large.frames[5 * number + session.frames.size()].filename});
        sessions.append(session);
    }
    writeFile(root + "/sessions.json", json::encode(sessions));
    writeFile(root + "/preferences.json", json::encode(WorkspacePreferences{.maxSessions = 500}));
    return large;
}

// Returns the first visible descendant of the window that has both the type and the accessible
// name. It throws when there is none, so a renamed or hidden widget ends the benchmark instead of
// giving a figure for work that was not done.
template <class Widget> Widget& shown(const QWidget& window, const QString& name)
{
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<Widget*>(widget); found && found->isVisible() && found->accessibleName() == name)
            return *found;
    throw Error("Nothing is named " + name);
}

/// A notch of the wheel or a jump of the scroll bar for each frame of the display.
void scrollThrough(const ItemView& view)
{
    QScrollBar& bar = *view.verticalScrollBar();
    for (int step = 0; step < 240; ++step) {
        // The first 120 steps add 72 each, up to 8,640 in all. The later ones add a thirtieth of
        // the range, so about 30 of them cover it from top to end, and QScrollBar keeps the value
        // within its maximum.
        bar.setValue(bar.value() + (step < 120 ? 72 : bar.maximum() / 30));
        idle(0.016);
    }
}

const Benchmark history("history", [] {
    const CaptureSession large = storeLongHistory();
    // The state is loaded here, so the files of storeLongHistory must already be written.
    const StoreOf<App> store(App::State(dependency<WorkspaceClient>().load()), App::reduce);
    MainWindow window(store, [] {});
    window.resize(1600, 1000);
    window.show();
    idle(1);

    const QString file = large.frames[0].pathIn(store->root());
    const double decoding = millisecondsOf([&] { QImage().load(file); }, 3);
    const auto measure = [&](const QString& name, const std::function<void()>& work) {
        // The meter starts before the work and still runs during the idle time after it, so work
        // that an action merely queues counts as well.
        StallMeter stalls;
        work();
        idle(1.5);
        report({.name = "Longest stall, " + name,
                .value = stalls.longest(),
                .baseline = {{"Qt decoding one frame", decoding}},
                .target = atMost(50)});
    };
    measure("opening the history", [&] { store.send(App::Navigate{WorkspaceSection::history}); });
    measure("selecting 10,000 frames", [&] { store.send(App::History{History::SelectSession{large.id}}); });
    measure("scrolling them", [&] { scrollThrough(shown<ItemView>(window, "Frames")); });
    measure("scrolling 500 sessions", [&] { scrollThrough(shown<ItemView>(window, "Sessions")); });
    measure("typing a search", [&] {
        for (const QChar character : QString("session 12")) {
            // The event has no key code, only its text, and goes straight to the field, so the
            // window needs no keyboard focus.
            QKeyEvent key(QEvent::KeyPress, 0, {}, character);
            QApplication::sendEvent(&shown<TextField>(window, "Search sessions"), &key);
            idle(0.08);
        }
    });
    measure("opening the preview", [&] { store.send(App::History{History::ShowPreview{5000}}); });
    measure("stepping through it", [&] {
        for (int step = 0; step < 60; ++step) {
            store.send(App::History{History::Preview{GlancerFeature::Move{1}}});
            idle(0.03);
        }
    });
    report({.name = "Peak memory", .value = peakMemory(), .unit = "MB", .target = atMost(500)});
});

} // namespace
} // namespace lumagrid::bench
