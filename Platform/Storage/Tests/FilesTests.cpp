/*
 * Checks that a write is all or nothing, that private folders shut other users out, and that names
 * are cut between visible characters. Faults come from guards that act while they live: a hook
 * that fails the nth file step, and a file size limit in place of a full disk. The tests that
 * change an owner or act as another user need root.
 */
#include <Storage/Text.h>
#include <Testing/FileFaults.h>
#include <Testing/Testing.h>

#include <QFileInfo>

using namespace lumagrid;

TEST(WriteFile, AFailureAtAnyStepIsReportedAndLeavesOnlyTheOldFile)
{
    const TemporaryFolder folder;
    const QString path = folder.filePath("notes.json");
    writeFile(path, "old");
    int step = 1;
    // Fails the first step, then the second and so on, until a write takes fewer steps than
    // `step`; that last round succeeds and leaves "new" for the check below.
    for (;; ++step) {
        const FailingFileOperation fault(step);
        const QString failure = failureOf([&] { writeFile(path, "new"); });
        EXPECT_EQ(filesIn(folder.path()), QStringList{"notes.json"});
        if (!fault.hasFailed())
            break;
        EXPECT_EQ(failure, "Could not write “notes.json”: Input/output error.");
        EXPECT_EQ(readFile(path), "old");
    }
    // Ending at 4 or later shows that at least three steps passed through the hook. Were it never
    // called, the loop would end at 1 with no failure tried.
    EXPECT_GT(step, 3);
    EXPECT_EQ(readFile(path), "new");
}

TEST(WriteFile, AFullDiskIsNoSuccess)
{
    const TemporaryFolder folder;
    const QString path = folder.filePath("notes.json");
    writeFile(path, "old");
    // No room at all, room for a beginning, and room for all of the 100,000 bytes but the last.
    for (const rlim_t room : {0, 10, 99'999}) {
        QString failure;
        {
            const FullDisk disk(room);
            failure = failureOf([&] { writeFile(path, QByteArray(100'000, 'x')); });
        }
        EXPECT_TRUE(failure.startsWith("Could not write"));
        EXPECT_EQ(readFile(path), "old");
        EXPECT_EQ(filesIn(folder.path()), QStringList{"notes.json"});
    }
}

TEST(ReplacementFile, IsNowhereToBeSeenUntilItIsWhole)
{
    const TemporaryFolder folder;
    ReplacementFile file(folder.filePath("Guide.pdf"));
    file.write("%PDF-");
    file.flush();
    // The flushed bytes can be read through `path()`, yet the folder lists no file until `commit`.
    EXPECT_EQ(filesIn(folder.path()), QStringList());
    EXPECT_EQ(readFile(file.path()), "%PDF-");
    file.commit();
    EXPECT_EQ(filesIn(folder.path()), QStringList{"Guide.pdf"});
    EXPECT_EQ(readFile(folder.filePath("Guide.pdf")), "%PDF-");

    ReplacementFile dropped(folder.filePath("Guide.pdf"));
    dropped.write("lost");
    dropped.flush();
    dropped.discard();
    EXPECT_FALSE(failureOf([&] { dropped.moveIntoPlace(); }).isEmpty());
    EXPECT_EQ(filesIn(folder.path()), QStringList{"Guide.pdf"});
    EXPECT_EQ(readFile(folder.filePath("Guide.pdf")), "%PDF-");
}

TEST(Folders, PrivateOnesAreClosedToOthers)
{
    const TemporaryFolder folder;
    createFolder(folder.filePath("a/b"), FolderAccess::ownerOnly);
    // Qt's flags hold one hexadecimal digit for each class of user, hence 0x and not octal. The
    // parent "a", made on the way, must be as closed as "b".
    for (const QString& path : {folder.path(), folder.filePath("a"), folder.filePath("a/b")})
        EXPECT_EQ(QFileInfo(path).permissions().toInt() & 0x777, 0x700);
}

TEST(FileNames, AreCutBetweenCharactersToFit)
{
    const QString family = "👨‍👩‍👧";
    // The family is 18 bytes in UTF-8 and ".png" leaves 251, so 13 of them (234 bytes) fit and a
    // 14th (252) does not.
    EXPECT_EQ(fittedFileName(family.repeated(30), ".png"), family.repeated(13) + ".png");
    EXPECT_EQ(fittedFileName("short", ".png"), "short.png");
    EXPECT_EQ(graphemePrefix("a" + family + "b", 2), "a" + family);
}

TEST(PrivateFolder, IsClosedToOthersAndWhatIsWrittenThereIsTheOwnersAlone)
{
    // The mask holds for the whole process; 022 makes the 0644 expected outside the private folder
    // certain, whatever the caller's mask.
    const mode_t usual = ::umask(022);
    // Opened to passage by others below, so that the refusal at the end comes from "Data" and not
    // from this folder above it.
    const TemporaryFolder scratch;
    ::chmod(QFile::encodeName(scratch.path()), 0711);
    const QString folder = scratch.filePath("Data"), outside = scratch.filePath("Exports");
    createFolder(folder);
    createFolder(outside);
    ::chmod(QFile::encodeName(folder), 0755);
    writeFile(folder + "/old.json", "old");
    ::chmod(QFile::encodeName(folder + "/old.json"), 0644);

    claimPrivateFolder(folder);
    writeFile(folder + "/old.json", "new");
    writeFile(folder + "/new.png", "new");
    writeFile(outside + "/guide.pdf", "new");
    ::umask(usual);

    const auto mode = [](const QString& path) {
        struct stat status{};
        ::stat(QFile::encodeName(path), &status);
        return status.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(folder + "/old.json"), 0600u);
    EXPECT_EQ(mode(folder + "/new.png"), 0600u);
    EXPECT_EQ(mode(outside + "/guide.pdf"), 0644u);
    // The child answers 0 when it is refused the file; -1, when it could not change its user,
    // fails the test too.
    EXPECT_EQ(asAnotherUser([&] { return ::open(QFile::encodeName(folder + "/new.png"), O_RDONLY) < 0 ? 0 : 1; }), 0);
}

TEST(PrivateFolder, OneOfAnotherUserIsRefusedAndLeftAsItIs)
{
    const TemporaryFolder scratch;
    const QString folder = scratch.filePath("Theirs");
    createFolder(folder);
    ::chmod(QFile::encodeName(folder), 0755);
    ASSERT_EQ(::chown(QFile::encodeName(folder), 65534, 65534), 0);
    EXPECT_EQ(failureOf([&] { claimPrivateFolder(folder); }),
              "The folder “" + folder + "” belongs to another user, so Lumagrid does not use it.");
    // Still readable by others, as 0755 made it: the refusal changed no mode.
    EXPECT_EQ(QFileInfo(folder).permissions() & QFile::ReadOther, QFile::ReadOther);
}
