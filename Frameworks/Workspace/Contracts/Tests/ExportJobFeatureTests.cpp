/*
 * Drives the export job feature through a `TestStore` with a fake client, whose writers stay
 * suspended until a test resolves or rejects them. A test starts a job, reports counts through
 * `writers`, ends the writer, and compares the whole state. The cases cover how counts are
 * limited, how a job ends, and that a writer which was cancelled or replaced is no longer heard.
 */
#include <Contracts/ExportJobFeature.h>
#include <Pixelkern/CaptureError.h>
#include <Testing/TestStore.h>

using namespace lumagrid;

namespace {

struct SampleClient : ExporterClient<SampleClient> {
    static SampleClient liveValue() { return testValue(); }
};

/// A job feature whose writers report and end when the test says so, and that carry on when cancelled.
struct ExportJobFeatureTest : testing::Test {
    struct Writer {
        ExportProgress progress;
        Promise<> end;
    };

    ExportJobFeatureTest()
    {
        // The writer swallows its cancellation, reports once more and then returns as if it had
        // succeeded. The feature itself must therefore drop what a cancelled writer still says.
        dependency<SampleClient>().write = [this](PreparedExport, ExportProgress progress) -> Task<> {
            try {
                co_await writers.emplace_back(Writer{progress}).end.wait();
            } catch (const CancellationError&) {
                progress(3);
            }
        };
    }

    QUuid start(QUuid id = QUuid::createUuid())
    {
        // Four empty frames give each job a total of 4, the figure that the expected states below
        // repeat.
        store.send(ExportJob::Start{{.id = id, .frames = QList<CaptureFrame>(4), .destination = "/out"}});
        return id;
    }

    // One entry for each call of `write`, in the order of the calls, so `writers[1]` belongs to
    // the second job started.
    std::vector<Writer> writers;
    TestStore<ExportJobFeature<SampleClient>> store{{}};
};

} // namespace

TEST_F(ExportJobFeatureTest, ProgressOnlyRisesWithinTheTotalAndSuccessCompletesIt)
{
    const QUuid id = start();
    // A count below zero is taken as 0, and a lower count after a higher one is ignored: after 2,
    // a report of 1 leaves 2.
    for (auto [count, completed] : {std::pair{-3, 0}, {2, 2}, {1, 2}}) {
        writers[0].progress(count);
        EXPECT_EQ(store->completed, completed);
    }
    // Messages with the id of another job must change nothing, neither the count nor the status.
    store.send(ExportJob::Progress{QUuid::createUuid(), 3});
    store.send(ExportJob::Finished{QUuid::createUuid(), {ExportOutcome::Cancelled{}}});
    EXPECT_EQ(store.state(), (ExportJob::State{id, ExportJobStatus::running, 2, 4}));

    // The writer reported only 2 of 4, so it is success itself that raises the count to 4.
    writers[0].end.resolve();
    store.finish();
    EXPECT_EQ(store.state(),
              (ExportJob::State{id, ExportJobStatus::succeeded, 4, 4, {{ExportOutcome::Success{"/out"}}}}));

    start();
    writers[1].progress(99);
    EXPECT_EQ(store->completed, 4);
}

TEST_F(ExportJobFeatureTest, AFailureKeepsItsMessageAndTheCount)
{
    const QUuid id = start();
    writers[0].progress(1);
    // The quotes and the umlauts must reach the outcome unchanged.
    writers[0].end.reject(std::make_exception_ptr(CaptureError::invalid("“Größe” failed.")));
    store.finish();
    EXPECT_EQ(store.state(),
              (ExportJob::State{id, ExportJobStatus::failed, 1, 4, {{ExportOutcome::Failure{"“Größe” failed."}}}}));
}

TEST_F(ExportJobFeatureTest, ReplacedAndCancelledJobsSayNothingMore)
{
    // Nothing runs yet, so this first cancel must leave no outcome behind.
    store.send(ExportJob::Cancel{});
    start();
    const QUuid second = start();
    store.send(ExportJob::Cancel{});
    store.send(ExportJob::Cancel{});
    store.finish();

    EXPECT_EQ(store.state(),
              (ExportJob::State{second, ExportJobStatus::cancelled, 0, 4, {{ExportOutcome::Cancelled{}}}}));
    // Two jobs and three cancels give one `Finished`: the replaced job ends without one, and
    // cancelling twice does not repeat it.
    EXPECT_EQ(store.received<ExportJob::Finished>().size(), 1u);
    EXPECT_TRUE(store.received<ExportJob::Progress>().empty());
}

TEST_F(ExportJobFeatureTest, TheSameExportStartedAgainBeginsAfreshAndHearsOnlyItsNewWriter)
{
    const QUuid id = start();
    writers[0].progress(2);
    // The id is the same as before, so the id alone cannot tell the old writer's messages from the
    // new one's.
    start(id);
    EXPECT_EQ(store.state(), (ExportJob::State{id, ExportJobStatus::running, 0, 4}));

    writers[1].progress(1);
    writers[1].end.resolve();
    store.finish();
    EXPECT_EQ(store.state(),
              (ExportJob::State{id, ExportJobStatus::succeeded, 4, 4, {{ExportOutcome::Success{"/out"}}}}));
    // The two are the old writer's 2 and the new writer's 1. The 3 that the old writer reports on
    // being cancelled would make a third.
    EXPECT_EQ(store.received<ExportJob::Progress>().size(), 2u);
    EXPECT_EQ(store.received<ExportJob::Finished>().size(), 1u);
}
