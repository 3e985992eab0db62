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
    for (;; ++step) {
        const FailingFileOperation fault(step);
        const QString failure = failureOf([&] { writeFile(path, "new"); });
        EXPECT_EQ(filesIn(folder.path()), QStringList{"notes.json"});
        if (!fault.hasFailed())
            break;
        EXPECT_EQ(failure, "Could not write “notes.json”: Input/output error.");
        EXPECT_EQ(readFile(path), "old");
    }
    EXPECT_GT(step, 3);
    EXPECT_EQ(readFile(path), "new");
}

TEST(WriteFile, AFullDiskIsNoSuccess)
{
    const TemporaryFolder folder;
    const QString path = folder.filePath("notes.json");
    writeFile(path, "old");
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
    for (const QString& path : {folder.path(), folder.filePath("a"), folder.filePath("a/b")})
        EXPECT_EQ(QFileInfo(path).permissions().toInt() & 0x777, 0x700);
}

TEST(FileNames, AreCutBetweenCharactersToFit)
{
    const QString family = "👨‍👩‍👧";
    EXPECT_EQ(fittedFileName(family.repeated(30), ".png"), family.repeated(13) + ".png");
    EXPECT_EQ(fittedFileName("short", ".png"), "short.png");
    EXPECT_EQ(graphemePrefix("a" + family + "b", 2), "a" + family);
}
