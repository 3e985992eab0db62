/*
 * Lets a random user act on the program and checks at intervals that the saved history, the
 * repository and the store hold the same. At the end the run is stopped, nothing may still be
 * running or listening, and the history files must load on their own.
 */
#include <AppTestSupport/RandomUser.h>
#include <Testing/Testing.h>

using namespace lumagrid;

/// The images and drafts in the data folder that belong to no frame.
static QStringList strays(const SessionStore& repository)
{
    QStringList files = filesIn(repository.root);
    // The name up to its first dot must be a UUID, so "sessions.json" is dropped and only files
    // named by an ID remain to be matched with frames.
    files.removeIf([](const QString& name) { return QUuid(name.section('.', 0, 0)).isNull(); });
    for (const CaptureSession& session : *repository.sessions)
        for (const CaptureFrame& frame : session.frames)
            files.removeAll(frame.filename);
    return files;
}

struct RandomWalk : testing::TestWithParam<int> {};

// Other walks are taken with --gtest_random_seed=N.
TEST_P(RandomWalk, TheWindowTheStoreAndTheFolderAgreeWhateverIsDone)
{
    const TemporaryFolder home;
    OffscreenProgram program(home.path());
    const SessionStore& repository = program.repository;
    // The parameter is added to the seed, so a walk is repeatable and the three instances differ.
    RandomUser user(program, quint32(GTEST_FLAG_GET(random_seed) + GetParam()));
    program.window.show();

    for (int step = 1; step <= 1000 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        user.act();
        if (step % 10 != 0)
            continue;
        // Work that is already due runs first, so the comparison does not meet a state halfway.
        program.clock.advance(0);
        EXPECT_TRUE(checkedHistory(repository.root) == *repository.sessions);
        EXPECT_TRUE(program.store->sessions() == *repository.sessions);
        EXPECT_EQ(program.store->running(), *repository.running);
        EXPECT_EQ(program.store->paused(), *repository.paused);
        EXPECT_EQ(strays(repository), QStringList());
    }

    program.command(WorkspaceCommand::Stop{});
    program.clock.advance(5);
    EXPECT_FALSE(program.store->running() || program.store->exportInProgress());
    EXPECT_FALSE(program.desktop.isWatchingClicks() || program.desktop.hasHotKey());

    QDir(home.path()).mkdir("Copy");
    // Only the JSON files are copied, so the history has to load without its images.
    for (const QString& name : QDir(repository.root).entryList({"*.json"}))
        copyFile(repository.root + '/' + name, home.filePath("Copy/" + name));
    EXPECT_EQ(*SessionStore(home.filePath("Copy")).error, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWalk, testing::Values(0, 1000, 2000));
