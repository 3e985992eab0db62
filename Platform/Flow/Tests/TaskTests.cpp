/*
 * Checks tasks, timeouts, background work, lookahead and streams by the traces they leave: log
 * entries, step counts and exceptions. Timed tests move a manual clock, so seconds pass only when
 * a test advances it. Tests with real threads use semaphores, atomics and waitForWorkers() to fix
 * the order before they check anything.
 */
#include <Flow/Background.h>
#include <Flow/Stream.h>
#include <Testing/ManualClock.h>
#include <Testing/Testing.h>

#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>

using namespace lumagrid;

namespace {

// A full run logs "woke" and then "left"; a task ended in its sleep logs only "left".
Task<> napAndNote(double seconds, QStringList* log, QString name)
{
    const auto cleanUp = qScopeGuard([&] { log->append(name + " left"); });
    co_await sleepFor(seconds);
    log->append(name + " woke");
}

Task<> failAfter(double seconds)
{
    co_await sleepFor(seconds);
    throw std::runtime_error("broken");
}

// Tasks can only be moved, so they are pushed one by one; an initializer list would have to copy
// them.
Task<> both(Task<> first, Task<> second)
{
    std::vector<Task<>> tasks;
    tasks.push_back(std::move(first));
    tasks.push_back(std::move(second));
    return whenAll(std::move(tasks));
}

std::atomic<int> endedThreads = 0;

// The thread-local object is made on a thread's first call here, and its destructor counts when
// that thread ends.
void countTheEndOfThisThread()
{
    static thread_local struct Counter {
        ~Counter() { ++endedThreads; }
    } counter;
    (void)counter;
}

} // namespace

TEST(Task, CancellingReachesWhatItAwaitsAndRunsTheCleanUp)
{
    auto& clock = ManualClock::install();
    QStringList log;
    Running task(withTimeout(99, both(napAndNote(30, &log, "a"), napAndNote(30, &log, "b"))));
    task.cancel();
    settle();
    EXPECT_TRUE(task.isDone());
    EXPECT_THROW(task.result(), CancellationError);
    EXPECT_EQ(log, QStringList({"a left", "b left"}));
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST(Task, NeverResumesIntoADestroyedOwner)
{
    struct Owner {
        Promise<int> input;
        std::unique_ptr<Owner>* self;
        TaskScope tasks;
        Task<> run(bool destroysOwner, int* steps)
        {
            // Captures the pointer by value, so that the count does not depend on the owner, which
            // may be gone by then.
            const auto cleanUp = qScopeGuard([=] { *steps += 10; });
            if (destroysOwner)
                self->reset();
            co_await (destroysOwner ? ready(0) : input.wait());
            co_await yield();
            ++*steps;
        }
    };
    for (const bool destroysOwner : {false, true}) {
        int steps = 0;
        auto owner = std::make_unique<Owner>();
        // A copy that can still be resolved after the task has destroyed its owner.
        const Promise<int> input = owner->input;
        owner->self = &owner;
        owner->tasks.start(owner->run(destroysOwner, &steps));
        settle();
        input.resolve(1);
        owner.reset();
        settle();
        // The guard adds 10 once; 11 would mean that the task ran on past its waits after its
        // owner was gone.
        EXPECT_EQ(steps, 10);
    }
}

TEST(Task, TheFirstFailureOfAGroupCancelsTheRest)
{
    auto& clock = ManualClock::install();
    QStringList log;
    Running task(both(failAfter(1), napAndNote(2, &log, "b")));
    clock.advance(5);
    EXPECT_EQ(failureOf([&] { task.result(); }), "broken");
    // The failure at 1 second cancels b in its sleep, which would have ended at 2, so b never logs
    // "woke".
    EXPECT_EQ(log, QStringList{"b left"});
}

TEST(Task, AnUncancellableStepFinishesFirst)
{
    auto& clock = ManualClock::install();
    QStringList log;
    // The log is a parameter, which the coroutine frame keeps; a capture would die with the
    // temporary lambda.
    Running task([](QStringList* log) -> Task<> {
        co_await uncancellable(napAndNote(1, log, "a"));
        co_await napAndNote(1, log, "b");
    }(&log));
    task.cancel();
    clock.advance(5);
    // The shielded step wakes and leaves as usual; the cancellation then takes effect in the
    // second sleep.
    EXPECT_EQ(log, QStringList({"a woke", "a left", "b left"}));
}

TEST(Task, ManyAwaitsThatNeverWaitDoNotGrowTheStack)
{
    EXPECT_EQ(await([]() -> Task<int> {
                  int sum = 0;
                  // Each await ends at once. Control passes between the coroutines by returned
                  // handles, so 200,000 rounds need no nested calls.
                  for (int index = 0; index < 200'000; ++index)
                      sum += co_await ready(1);
                  co_return sum;
              }()),
              200'000);
}

TEST(Timeout, EndsOnlyWhatTakesTooLong)
{
    auto& clock = ManualClock::install();
    const Promise<int> quick;
    Running inTime(withTimeout(30, quick.wait()));
    Running late(withTimeout(30, Promise<int>().wait()));
    // One second short of the limit: quick still makes it, and the promise that nobody resolves
    // times out at 30.
    clock.advance(29);
    quick.resolve(7);
    EXPECT_EQ(inTime.result(), 7);
    EXPECT_FALSE(late.isDone());
    clock.advance(1);
    EXPECT_THROW(late.result(), TimeoutError);
    EXPECT_EQ(await(withTimeout(30, ready(3))), 3);
}

TEST(Background, AWorkerAndAThreadOfQtsPoolEndSoonAfterTheirWork)
{
    // Only a thread that ends gives back its stack and its allocator cache; QImage splits its work over Qt's pool.
    const int ended = endedThreads;
    await(background([] { countTheEndOfThisThread(); }));
    QThreadPool::globalInstance()->start(countTheEndOfThisThread);
    EXPECT_TRUE(eventually([&] { return endedThreads == ended + 2; }, 5));
}

TEST(Background, CancellingDoesNotWaitForTheWorkAndAsksItToStop)
{
    QSemaphore started, release;
    std::atomic<bool> askedToStop = false;
    Running task(background([&](const std::stop_token& stop) {
        started.release();
        release.acquire();
        askedToStop = stop.stop_requested();
    }));
    // Makes sure that the work has begun, so that cancelling meets a running worker.
    started.acquire();
    task.cancel();
    // The worker is still blocked on the second semaphore here, so getting the exception shows
    // that nothing waited for it.
    EXPECT_THROW(task.result(), CancellationError);
    release.release();
    waitForWorkers();
    EXPECT_TRUE(askedToStop);
}

TEST(Lookahead, KeepsOrderBoundsItsLeadAndDeliversFailuresInPlace)
{
    std::atomic<int> begun = 0;
    Lookahead<qsizetype> squares(
        50,
        [&](qsizetype index, const std::stop_token&) {
            ++begun;
            return index == 20 ? throw std::runtime_error("twenty") : index * index;
        },
        3);
    for (int index = 0; index < 20; ++index) {
        EXPECT_EQ(await(squares.next()), index * index);
        waitForWorkers();
        // The lead counts the item just taken: after item 0 three calls have begun, after item 18
        // twenty-one. Item 20 has thus already failed by then, yet 18 and 19 still arrive first.
        EXPECT_EQ(begun, index + 3);
    }
    EXPECT_EQ(failureOf([&] { await(squares.next()); }), "twenty");
    waitForWorkers();
}

TEST(Lookahead, StartsNoWorkBeyondItsBudgetExceptAlone)
{
    // With a budget of 5, the item that weighs 9 waits until nothing is in flight, and then goes alone.
    const QList<qint64> weights{2, 2, 1, 9, 3, 3, 1};
    // The first three weigh 2 + 2 + 1 = 5 and go together, and the 9 goes alone. Then 3 + 3 would
    // make 6, so the fifth also goes alone, while the last two weigh 3 + 1 = 4 and share the
    // budget.
    const QList<int> begunByThen{3, 3, 3, 4, 5, 7, 7};
    std::atomic<int> begun = 0;
    Lookahead<qsizetype> items(
        weights.size(),
        [&](qsizetype index, const std::stop_token&) {
            ++begun;
            return index;
        },
        10, [&](qsizetype index) { return weights[index]; }, 5);
    for (int index = 0; index < weights.size(); ++index) {
        EXPECT_EQ(await(items.next()), index);
        waitForWorkers();
        EXPECT_EQ(begun, begunByThen[index]) << index;
    }
}

TEST(Stream, DeliversWhatWasBufferedBeforeItEnds)
{
    std::optional<Stream<int>> stream(std::in_place);
    const auto sender = stream->sender();
    {
        // The braces end this reader before the last check, because a reading coroutine holds the
        // stream's state strongly.
        Running first(stream->next());
        sender.send(1);
        sender.send(2);
        sender.finish();
        EXPECT_EQ(first.result(), 1);
    }
    EXPECT_EQ(await(stream->next()), 2);
    EXPECT_EQ(await(stream->next()), std::nullopt);
    stream.reset();
    EXPECT_FALSE(sender.hasReader());
}
