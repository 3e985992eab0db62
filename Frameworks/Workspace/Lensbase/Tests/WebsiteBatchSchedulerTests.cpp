/*
 * Drives the scheduler without a browser: each capture is a promise that the test resolves or
 * rejects by hand. The scheduler's callbacks write every change of state to a list, which
 * `reports` returns and empties, so each expectation covers just what happened since the last one
 * and in which order. The states of an address and the final "settled" share that list, which
 * shows that settling comes last.
 */
#include <Lensbase/WebsiteBatchScheduler.h>
#include <Pixelkern/CaptureError.h>
#include <Testing/Testing.h>

using namespace lumagrid;

namespace {

/// A scheduler whose captures end when the test says so. The address "stubborn" ignores cancellation.
struct Batch {
    explicit Batch(qint64 limit)
        : scheduler(
              limit,
              [this](const QString& address) {
                  // A retry puts a fresh promise in place of the one that has already ended.
                  auto waiting = (captures[address] = {}).wait();
                  return address == "stubborn" ? uncancellable(std::move(waiting)) : std::move(waiting);
              },
              [this](const QString& address, const WebsiteURLState& state) {
                  events << address + ": " + state.label().remove("Capture ").toLower();
              },
              [this] { events << "settled"; })
    {}

    /// What has been reported since the last call.
    QString reports()
    {
        settle();
        return std::exchange(events, {}).join(", ");
    }

    QString finish(const QString& address, const QString& failure = {})
    {
        if (failure.isEmpty())
            captures[address].resolve();
        else
            captures[address].reject(std::make_exception_ptr(CaptureError::invalid(failure)));
        return reports();
    }

    QHash<QString, Promise<>> captures;
    QStringList events;
    // Declared last and so destroyed first, while the list and the promises that its callbacks use
    // still exist.
    WebsiteBatchScheduler scheduler;
};

TEST(WebsiteBatchScheduler, RunsInOrderWithinItsLimitAndSettlesOnce)
{
    // The limit is kept between 1 and 10.
    EXPECT_EQ(Batch(0).scheduler.limit(), 1);
    EXPECT_EQ(Batch(25).scheduler.limit(), 10);

    Batch batch(2);
    batch.scheduler.start({});
    batch.scheduler.start({"a", "b", "a", "c"});
    // Addresses that are already known are skipped, both within one call and across calls, so only
    // "d" is new here.
    batch.scheduler.start({"b", "c", "d"});
    EXPECT_EQ(batch.reports(), "a: pending, b: pending, c: pending, a: capturing, b: capturing, d: pending");
    EXPECT_EQ(batch.finish("b", "broken"), "b: broken, c: capturing");

    // A retry joins the end of the queue: "d" takes the slot that "a" frees, and "b" has to wait
    // for "c" to finish.
    EXPECT_TRUE(batch.scheduler.retry("b"));
    EXPECT_EQ(batch.finish("a"), "b: retry pending, a: complete, d: capturing");
    // In turn these are complete, already waiting for its retry, still capturing and never added.
    for (const char* refused : {"a", "b", "c", "unknown"})
        EXPECT_FALSE(batch.scheduler.retry(refused)) << refused;
    EXPECT_EQ(batch.finish("c"), "c: complete, b: capturing");
    EXPECT_EQ(batch.finish("b"), "b: complete");
    EXPECT_EQ(batch.finish("d"), "d: complete, settled");
    batch.scheduler.stop();
    EXPECT_EQ(batch.reports(), "");
    EXPECT_EQ(batch.scheduler.order().join(""), "abcd");
}

TEST(WebsiteBatchScheduler, ACancelledCaptureStandsOnlyIfItCompletes)
{
    for (const auto& [failure, end] : {std::pair{"", "stubborn: complete"}, {"broken", "stubborn: cancelled"}}) {
        Batch batch(2);
        batch.scheduler.start({"a", "stubborn", "c"});
        batch.reports();
        // With a limit of 2, "c" has not started and is cancelled at once. The running ones are
        // first asked to stop, and a second request for "stubborn" reports nothing.
        for (const char* address : {"c", "stubborn", "stubborn", "a", "unknown"})
            batch.scheduler.cancel(address);
        EXPECT_EQ(batch.reports(), "c: cancelled, stubborn: cancel requested, a: cancel requested, a: cancelled");
        EXPECT_EQ(batch.finish("stubborn", failure), QString(end) + ", settled");
        // Cancelling every address one by one does not count as stopping the batch.
        EXPECT_FALSE(batch.scheduler.stoppedByUser());
    }
}

TEST(WebsiteBatchScheduler, StopSettlesAfterTheLastCaptureAndARetryGoesOn)
{
    Batch batch(1);
    batch.scheduler.start({"stubborn", "b", "c"});
    batch.reports();
    batch.scheduler.stop();
    EXPECT_EQ(batch.reports(), "b: cancelled, c: cancelled, stubborn: cancel requested");
    // Stopping does not settle the batch while a capture still runs, and a capture that completes
    // after all keeps its result.
    EXPECT_EQ(batch.finish("stubborn"), "stubborn: complete, settled");
    EXPECT_TRUE(batch.scheduler.stoppedByUser());

    // A retry clears the stop and lets the batch run and settle a second time.
    EXPECT_TRUE(batch.scheduler.retry("c"));
    EXPECT_FALSE(batch.scheduler.stoppedByUser());
    EXPECT_EQ(batch.reports(), "c: retry pending, c: capturing");
    EXPECT_EQ(batch.finish("c"), "c: complete, settled");
}

} // namespace
