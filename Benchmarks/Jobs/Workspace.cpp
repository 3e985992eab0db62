/*
 * Measures how long appending a frame and saving an edit take as the stored history grows. Each
 * `History` has a runtime on its own temporary folder, fills its store through the constructor,
 * saves it, and then times operations against it. An append to a history of one empty session is
 * the baseline for the other figures. The edits are timed on the same history after its appends.
 */
#include "Benchmark.h"
#include "Measuring.h"
#include "SampleScreen.h"

#include <Statehold/WorkspaceRuntime.h>

namespace lumagrid::bench {

namespace {

constexpr int repeats = 21;

/// A runtime on a folder of its own, whose history is that many sessions of that many frames.
struct History {
    // Declared first, because the runtime's store is built on this path; it is also destroyed
    // after the runtime.
    TemporaryFolder folder;
    WorkspaceRuntime runtime{std::make_unique<SessionStore>(folder.path())};
    SessionStore& store = runtime.repository();

    History(int sessions, int frames)
    {
        for (int session = 0; session < sessions; ++session) {
            store.newSession(CaptureSession::tickshutter, false);
            // Frames go to index 0, where the session just made is expected. Just the entries are
            // added: no image is written for them here.
            for (int frame = 1; frame <= frames; ++frame)
                store.sessions.edit()[0].frames.append({.filename = uuidText(QUuid::createUuid()) + ".png",
                                                        .title = QString("Screenshot %1").arg(frame),
                                                        .source = "Built-in Display"});
        }
        store.save();
    }

    double appendTime(const Image& image)
    {
        return millisecondsOf([&] { await(store.append(image, "Screenshot", "Built-in Display")); }, repeats);
    }

    double editTime()
    {
        const auto edit = [&] {
            // The note grows by one character a run, so each run has a real change to save.
            const FrameChange change = FrameChange::Note{store.frame()->note + 'x'};
            const WorkspaceCommand::EditFrame command{store.current()->id, store.frame()->id, change};
            await(runtime.execute(command, runtime.snapshot()));
        };
        return millisecondsOf(edit, repeats);
    }
};

const Benchmark history("workspace-history", [] {
    const Image image(SampleScreen(0).pixels.scaled(3840, 2160));
    const Figure::Baseline empty{"append to an empty history", History(1, 0).appendTime(image)};
    for (const int sessions : {1, 25}) {
        // The total stays at 10,000 frames: one session of 10,000, or 25 sessions of 400 each.
        History full(sessions, 10'000 / sessions);
        const QString where = sessions == 1 ? "one session" : QString("%1 sessions").arg(sessions);
        report({.name = "Append, 10,000 frames in " + where,
                .value = full.appendTime(image),
                .baseline = empty,
                .target = ratioAtMost(1.5)});
        report(
            {.name = "One edit there, saved", .value = full.editTime(), .baseline = empty, .target = ratioAtMost(1)});
    }
});

} // namespace
} // namespace lumagrid::bench
